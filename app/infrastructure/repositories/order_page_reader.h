#pragma once

#include "applications/models/paginated_response.h"
#include "domain/order/order.h"

#include <QByteArray>

#include <optional>
#include <string_view>

namespace orvane {

// A page of orders read from its bytes by a parser of its own, straight into the records, with no
// parse tree of the whole page: building and freeing the tree of 1,000 orders, and the library's
// slower scanner, were most of the time a vendor waits for the list. Reads exactly what
// PaginatedResponse<Order>::fromJson reads from the parsed page; whatever that reader would refuse or skip (a
// field of another type, an element that is no order, text that is no JSON) gives none, and the caller reads
// the page the long way so that refusals and skips stay its own.
std::optional<PaginatedResponse<Order>> readPlainOrderPage(std::string_view json);

// The body of an order list's answer, as the REST client would have decoded it and the page reader
// read it: the quick reader when it can, else the whole document.
PaginatedResponse<Order> readOrderPage(const QByteArray& raw, const QByteArray& contentType);

} // namespace orvane
