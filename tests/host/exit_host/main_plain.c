/* The host without Qt: the library makes its own application object. */
#include "exit_host.h"

int main(int argc, char **argv) { return r20_exit_host(argc, argv); }
