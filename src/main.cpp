// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BSXModule.h"

// Hands the arguments over unchanged; run()'s result becomes the exit code.
int main(int argc, char** argv) { return BSXModule::run(argc, argv); }
