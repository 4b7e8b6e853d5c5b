// The host with its own QApplication, on main's stack: "return" destroys it before the process
// exits, "exit" leaves with it still alive.
#include "exit_host.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return r20_exit_host(argc, argv);
}
