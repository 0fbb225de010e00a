/* Translation of the interface texts from a language file, and the INI
   entry point that reads every configuration file in English. */
#ifndef VELMORA_CONFIG_LANGUAGE_H
#define VELMORA_CONFIG_LANGUAGE_H

#include "common.h"
#include "config/ini.h"

const char *_tr(const char *str);
void CONFIG_ReadLang(u8 idx);
void CONFIG_EnableLanguage(int state);
int CONFIG_IniParse(const char *filename, ini_handler handler, void *user);

#endif
