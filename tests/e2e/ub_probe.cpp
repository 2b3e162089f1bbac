// Undefined behaviour on purpose: a signed overflow. Built only with the
// sanitizers, where it must end the process with a failure; a build that only
// prints the report and goes on would let every test pass over one.
#include <climits>
#include <cstdio>

int main(int argc, char**) {
    int x = INT_MAX;
    x += argc;
    std::printf("%d\n", x);
    return 0;
}
