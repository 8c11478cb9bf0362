#include <iostream>

#include "app/runner.h"

int main(int argc, char** argv) { return fontanal::app::main(argc, argv, std::cout, std::cerr); }
