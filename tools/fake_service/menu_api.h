#pragma once

#include <QString>

namespace fake {

class Service;

// The vendor's menu: foods (list, one, create and change from a form with a picture, delete), the
// marketplace's categories, and discounts (list, create, delete, switch, add or remove a food).
void addMenuRoutes(Service& service);

// A price as the service accepts it: a finite decimal number, nothing before or after it.
bool parseDecimal(const QString& text, double* out);

} // namespace fake
