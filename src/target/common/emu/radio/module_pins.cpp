/* The radio modules' enable pins of the settings: their default wiring and
   their text form ("B12", "None") read and written in tx.ini. */
#include <array>
#include <strings.h>

#include "config/tx.h"
#include "protocol/interface.h"

namespace {

/* The words that stand for ports A to G on this platform. */
constexpr std::array<u32, 7> port_words = {
    0xAAAAAAAAu, 0xBBBBBBBBu, 0xCCCCCCCCu, 0xDDDDDDDDu, 0xEEEEEEEEu, 0xFFFFFFFFu, 0xABCDEFABu,
};
constexpr std::array<const char *, TX_MODULE_LAST> chip_names = {"CYRF6936", "A7105", "CC2500", "NRF24L01"};
constexpr int MAX_PIN = 15;

bool parse_pin(const char *name, u32 *word, u16 *mask);
bool is_digit(char c);

} // namespace

void MCU_InitModules(void)
{
    Transmitter.module_enable[CYRF6936].port = port_words[1];
    Transmitter.module_enable[CYRF6936].pin = 1u << 12;
    Transmitter.module_poweramp = 1;
}

/* name: a port letter A-G with a pin number 0-15 (one or two digits), or
   "None". Only the module enable pins report success. */
int MCU_SetPin(struct mcu_pin *port, const char *name)
{
    if (strcasecmp(name, "None") == 0) {
        port->port = 0;
        port->pin = 0;
        return 1;
    }
    u32 word;
    u16 mask;
    if (!parse_pin(name, &word, &mask))
        return 0;
    port->port = word;
    port->pin = mask;
    for (size_t i = 0; i < chip_names.size(); i++) {
        if (port == &Transmitter.module_enable[i]) {
            tfp_printf("Set %s Enable: %s port: %08x pin: %04x\n", chip_names[i], name, word, mask);
            return 1;
        }
    }
    return 0;
}

/* str holds PIN_NAME_SIZE characters. */
const char *MCU_GetPinName(char *str, struct mcu_pin *port)
{
    const u16 mask = port->pin;
    for (size_t i = 0; i < port_words.size(); i++) {
        if (port->port != port_words[i] || mask == 0 || (mask & (mask - 1)) != 0)
            continue;
        int bit = 0;
        while (!(mask & (1u << bit)))
            bit++;
        tfp_snprintf(str, PIN_NAME_SIZE, "%c%d", static_cast<char>('A' + i), bit);
        return str;
    }
    tfp_snprintf(str, PIN_NAME_SIZE, "%s", "None");
    return str;
}

namespace {

bool parse_pin(const char *name, u32 *word, u16 *mask)
{
    const char letter = static_cast<char>(name[0] & ~0x20); /* upper case */
    if (letter < 'A' || letter > 'G' || !is_digit(name[1]))
        return false;
    int number = name[1] - '0';
    if (is_digit(name[2])) {
        number = number * 10 + (name[2] - '0');
        if (name[3] != '\0')
            return false;
    } else if (name[2] != '\0') {
        return false;
    }
    if (number > MAX_PIN)
        return false;
    *word = port_words[letter - 'A'];
    *mask = static_cast<u16>(1u << number);
    return true;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace
