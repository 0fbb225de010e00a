/* The data logger's sample rates by name: the texts the model file holds
   and the logger's page shows for rates 0-4. */
#ifndef VELMORA_CONFIG_DATALOG_NAMES_H
#define VELMORA_CONFIG_DATALOG_NAMES_H

#include "common.h"

/* The translated name of rate idx; "" past the last. */
const char *DATALOG_RateString(int idx);

#endif
