/* The data logger's sample rates and log sources by name: the texts the
   model file holds and the logger's page shows for rates 0-4 and sources 0-66. */
#ifndef VELMORA_CONFIG_DATALOG_NAMES_H
#define VELMORA_CONFIG_DATALOG_NAMES_H

#include "common.h"

/* The translated name of rate idx; "" past the last. */
const char *DATALOG_RateString(int idx);
/* The name of log source idx into str (len bytes, always terminated); "" past the last. */
const char *DATALOG_Source(char *str, int len, int idx);

#endif
