#pragma once

#include <QtGlobal>

namespace orvane {

// Reading a large answer builds a parse tree many times the answer's size; once it is read and
// freed, the allocator keeps those pages. answerRead() asks for them to go back to the system
// shortly after a large answer, once, however many arrive meanwhile, so that an idle app holds
// what it keeps and not what it has parsed.
class FreedMemory {
public:
    // Answers from this size up leave enough behind to be worth it.
    static constexpr qsizetype kLargeAnswer = 256 * 1024;
    static void answerRead(qsizetype answerBytes);
    // Gives the free pages back now; returns whether any went.
    static bool returnNow();
};

} // namespace orvane
