/* The build's version text: the handset target, the version number and
   the source revision the firmware was built from. */
#ifndef VELMORA_VERSION_H
#define VELMORA_VERSION_H

/* "zud_orov10-v<version>-<short revision>", at most 32 characters. */
extern const char VelmoraVersion[];

#endif
