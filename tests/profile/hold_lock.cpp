// Holds a profile's lock file as another program would, until it is ended: a flock (another
// copy of the Linux program), a record lock on byte 0 (the Windows program under Wine), or
// both; makes the ready file once it holds them. Usage: hold_lock LOCK-FILE flock|record|both READY
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: hold_lock LOCK-FILE flock|record|both READY\n");
        return 2;
    }
    const bool flockToo = std::strcmp(argv[2], "record") != 0;
    const bool recordToo = std::strcmp(argv[2], "flock") != 0;
    const int fd = ::open(argv[1], O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return 1;
    if (flockToo && ::flock(fd, LOCK_EX) != 0) return 1;
    struct flock firstByte {};
    firstByte.l_type = F_WRLCK;
    firstByte.l_whence = SEEK_SET;
    firstByte.l_len = 1;
    if (recordToo && ::fcntl(fd, F_SETLKW, &firstByte) != 0) return 1;
    const int ready = ::open(argv[3], O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (ready < 0) return 1;
    ::close(ready);
    for (;;) ::pause();
}
