/* The steps of the exit test hosts (exit_host.c). */
#ifndef R20_EXIT_HOST_H
#define R20_EXIT_HOST_H
#ifdef __cplusplus
extern "C" {
#endif
int r20_exit_host(int argc, char **argv);
#ifdef __cplusplus
}
#endif
#endif
