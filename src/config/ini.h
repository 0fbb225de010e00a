/* The line-oriented INI reader shared by every configuration file: calls a
   handler with the section, name and value of each setting. */
#ifndef VELMORA_CONFIG_INI_H
#define VELMORA_CONFIG_INI_H

#include <cstdio>

/* 1: accepted; other: the line is in error; -1: in error, stop reading. */
typedef int (*ini_handler)(void *user, const char *section, const char *name, const char *value);

int ini_parse(const char *filename, ini_handler handler, void *user);
int ini_parse_file(FILE *file, ini_handler handler, void *user);

#endif
