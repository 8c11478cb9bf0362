/*
 * Hands the arguments and standard streams to the runner and exits with its code.
 */
#include <iostream>

#include "app/runner.h"

int main(int argc, char** argv) {
  fontanal::app::leaveSceneAtExit = true;
  return fontanal::app::main(argc, argv, std::cout, std::cerr);
}
