// SPDX-License-Identifier: MIT
// The floor of a command-line program's start: a C++ program that starts, prints one
// line through the C++ library and ends. kurvex-calc is timed against it.
#include <iostream>

int main()
{
    std::cout << "kurvex\n";
    return 0;
}
