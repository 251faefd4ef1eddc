/*
 * Hands argc and argv to application::run and exits with its result.
 */
#include "app/application.h"

int main(int argc, char *argv[])
{
    return application::run(argc, argv);
}
