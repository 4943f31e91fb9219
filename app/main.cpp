#include "app/Startup.h"

int main(int argc, char **argv) {
    return velmora::runProgram(argc, argv);
}
