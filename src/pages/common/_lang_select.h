/* The language chooser: the languages that can be chosen (English and the
   language files) with their names, and the chooser page itself. */
#ifndef VELMORA_PAGES_COMMON_LANG_SELECT_H
#define VELMORA_PAGES_COMMON_LANG_SELECT_H

#include "common.h"

/* Longest language name shown, in bytes. */
constexpr int LANG_NAME_LEN = 32;

/* 1 (English) + the regular files of "language" named lang*. */
int LANG_CountEntries(void);
/* The name of language idx into buf (LANG_NAME_LEN + 1 bytes): "English"
   for 0, else the first line of its file, or the translated "Unknown"
   when that cannot be read, is empty or is a translation line. */
const char *LANG_EntryName(int idx, char *buf);

/* Shows the chooser; choosing a language loads it and calls return_page
   with 0, EXIT calls it with -1. */
void LANGPage_Select(void (*return_page)(int page));

#endif
