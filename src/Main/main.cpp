#include <cstdio>

int main(int argc, char** argv) {
    std::puts("inkguard");
    return 0;
}
