/* Forced into minizip's ioapi.c in the web build. The page has no files:
   the readers hand minizip functions over the bytes in memory and never
   call its stdio ones, which here fail at once instead of bringing the C
   library's files, and with them the browser's file system emulation,
   into the page. */
#include <stdio.h>

static FILE* tavik_no_file(const char* name, const char* mode) {
    (void)name;
    (void)mode;
    return NULL;
}

#define fopen tavik_no_file
#define fread(buffer, size, count, file) ((size_t)0)
#define fwrite(buffer, size, count, file) ((size_t)0)
#define ftell(file) (-1L)
#define fseek(file, offset, origin) (-1)
#define fclose(file) (0)
#define ferror(file) (1)
