#include "app/BSXModule.h"

int main(int argc, char** argv) { return BSXModule::run(argc, argv); }
