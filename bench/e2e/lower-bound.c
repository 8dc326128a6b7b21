// SPDX-License-Identifier: GPL-3.0-or-later
// The least that any tool finding a session folder's unused files must do: read
// the session file whole, list the folder with getdents64, and read the status
// of each entry with one fstatat. It prints the number of plain files and their
// total size, so that none of the work can be left out.
//
//   lower-bound FOLDER SESSION
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

struct linux_dirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

static long read_session(int folder, const char* name) {
    int file = openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return -1;
    }
    static char block[1 << 16];
    long total = 0;
    ssize_t got;
    while ((got = read(file, block, sizeof block)) > 0) {
        total += got;
    }
    close(file);
    return total;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: lower-bound FOLDER SESSION\n");
        return 2;
    }
    int folder = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        perror(argv[1]);
        return 1;
    }
    const long sessionBytes = read_session(folder, argv[2]);
    if (sessionBytes < 0) {
        perror(argv[2]);
        return 1;
    }
    static char buffer[1 << 20];
    long files = 0;
    long long bytes = 0;
    for (;;) {
        const long got = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (got < 0) {
            perror("getdents64");
            return 1;
        }
        if (got == 0) {
            break;
        }
        for (long at = 0; at < got;) {
            const struct linux_dirent64* entry = (const struct linux_dirent64*)(buffer + at);
            at += entry->d_reclen;
            if (entry->d_name[0] == '.') {
                continue;
            }
            struct stat info;
            if (fstatat(folder, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
                ++files;
                bytes += info.st_size;
            }
        }
    }
    close(folder);
    printf("%ld files, %lld bytes, session %ld bytes\n", files, bytes, sessionBytes);
    return 0;
}
