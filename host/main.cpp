#include "main.h"

// The desktop program: it owns the process and hands over to the application.
int main(int argc, char *argv[])
{
    return quibelarMain(argc, argv);
}
