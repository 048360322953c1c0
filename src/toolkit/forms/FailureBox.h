#pragma once

#include "files/Failure.h"

namespace toolkit {

// Shows every failure to the player in a message box before the program
// ends. A program with windows calls it once its QApplication exists.
void showFailuresInABox();

}  // namespace toolkit
