/*
 * Joins the program and its arguments with single spaces, unquoted.
 */
#include "ShellCommand.h"

QString ShellCommand::commandLine() const
{
    return (QStringList { launchPath } + arguments).join(QLatin1Char(' '));
}
