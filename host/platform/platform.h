#pragma once

#include <QStringList>

namespace host::platform {

// The few operating-system calls the host makes, behind one interface: the Windows build
// implements them with Win32 and COM; the desktop stand-in here uses what Qt and POSIX give.

// Gives the process a console for its output when it was started from one. Started from a shell
// the output already goes there; a GUI start has none and stays without.
void attachConsole();

// COM for the UI thread (single-threaded apartment) where there is COM; true when usable.
bool initializeComApartment();
void uninitializeCom();

// The command line as UTF-8 texts, program name dropped. An argument that is not valid text in the
// system's encoding becomes an empty text.
QStringList commandLineArgumentsUtf8(int argc, char** argv);

// The DPI of the monitor nearest a point, 96 when unknown.
int dpiForPoint(int x, int y);

} // namespace host::platform
