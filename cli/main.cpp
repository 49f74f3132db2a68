// SPDX-License-Identifier: MIT
// kurvex-calc: the window's calculation for scripts, batches and checks.
#include "app/Identity.h"
#include "cli/Run.h"

#include <cstdio>
#include <span>

int main(int argc, char *argv[])
{
    return kurvex::cli::run(std::span<char *const>(argv, static_cast<std::size_t>(argc)), kurvex::kVersion,
                            stdin, stdout, stderr);
}
