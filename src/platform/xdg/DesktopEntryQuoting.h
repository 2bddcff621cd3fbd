#pragma once

#include <QString>

// Text written into desktop entries, the inverse of what DesktopEntry and DesktopExec read.
namespace DesktopEntryQuoting {

// One argument of an Exec value: between double quotes when it holds a character the Desktop
// Entry Specification reserves, with '"', '`', '$' and '\' escaped there; '%' doubled everywhere,
// so it is never read as a field code.
QString execArgument(const QString& argument);
// A value as it stands in the file: backslash, newline, tab and carriage return escaped.
QString escapedValue(const QString& value);

} // namespace DesktopEntryQuoting
