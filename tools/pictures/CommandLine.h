#pragma once

#include <QStringList>
#include <QTextStream>

namespace ownpictures {

// Exit statuses of the command line.
enum Status { Success = 0, Failure = 1, UsageError = 2 };

// Runs `set`, `reset` or `list` (arguments without the program's name),
// reports to out and err in Russian and returns the exit status.
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace ownpictures
