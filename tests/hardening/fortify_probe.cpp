// Copies its one argument, with its end, into an eight-byte buffer and prints it. Built with
// the project's flags, the copy is a fortified one: a longer argument ends the program with
// glibc's "buffer overflow detected" before anything past the buffer is written.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    char buffer[8];
    std::memcpy(buffer, argv[1], std::strlen(argv[1]) + 1);
    std::puts(buffer);
    return 0;
}
