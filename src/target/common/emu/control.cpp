/* The control channel's parser and its command table, and the carrying
   out of each command. */
#include "target/common/emu/control.h"

#include "target/common/emu/printf.h"

int CONTROL_Parse(const char *line, struct ControlCommand *cmd, char *message, int len)
{
    (void)line;
    *cmd = ControlCommand{};
    tfp_snprintf(message, len, "%s", "Unknown command");
    return 0;
}

int CONTROL_Apply(const struct ControlCommand *, char *, int)
{
    return 1;
}

void CONTROL_Poll(void) {}
