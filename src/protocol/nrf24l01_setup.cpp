/* The NRF24L01 helpers the V202, SLT and HiSky protocols share: id generator,
   bring-up tail with BK2421 detection and bank-1 values, bounded send wait. */
#include "protocol/nrf24l01_setup.h"

#include <array>

#include "config/model.h"
#include "protocol/interface.h"
#include "protocol/nrf24l01.h"
#include "target.h"

namespace {

// Gives several protocols on one radio chip family their common steps: deriving an id from a seed
// and the model's fixed id, finishing chip set-up, and sending. Bring-up writes the extra register
// bank only when the status read shows that it is selected. Apart from the caller's power copy,
// nothing is remembered between calls.
constexpr u32 LFSR_FEEDBACK = 0x80200003;
constexpr int LFSR_INTAP = 31;
constexpr u8 ACTIVATE_CODE = 0x53;
constexpr u8 STATUS_BANK1 = 0x80;

/* Printed by tools/tables_nrf24l01.py */
constexpr std::array<u8, 67> bank1_values = {
    0x40, 0x4B, 0x01, 0xE2,  /* register 0 */
    0xC0, 0x4B, 0x00, 0x00,  /* register 1 */
    0xD0, 0xFC, 0x8C, 0x02,  /* register 2 */
    0xF9, 0x00, 0x39, 0x21,  /* register 3 */
    0xC1, 0x96, 0x9A, 0x1B,  /* register 4 */
    0x24, 0x06, 0x7F, 0xA6,  /* register 5 */
    0x00, 0x00, 0x00, 0x00,  /* register 6 */
    0x00, 0x00, 0x00, 0x00,  /* register 7 */
    0x00, 0x00, 0x00, 0x00,  /* register 8 */
    0x00, 0x00, 0x00, 0x00,  /* register 9 */
    0x00, 0x00, 0x00, 0x00,  /* register 10 */
    0x00, 0x00, 0x00, 0x00,  /* register 11 */
    0x00, 0x12, 0x73, 0x00,  /* register 12 */
    0x46, 0xB4, 0x80, 0x00,  /* register 13 */
    0x41, 0x10, 0x04, 0x82, 0x20, 0x08, 0x08, 0xF2, 0x7D, 0xEF, 0xFF,  /* register 14 */
};
constexpr std::array<u8, 4> bank1_reg4_on = {0xC7, 0x96, 0x9A, 0x1B};
constexpr std::array<u8, 4> bank1_reg4_off = {0xC1, 0x96, 0x9A, 0x1B};
constexpr int BANK1_WORDS = 14;     /* registers 0..13 take 4 bytes, 14 the rest */
static_assert(bank1_values.size() == BANK1_WORDS * 4 + 11, "bank-1 values");

// Expects bank 1 to be selected. Register 14 starts at offset 14 * 4 = 56 and takes the last 11 of
// the 67 bytes; register 4 is then written twice more and ends on its table value.
void write_bank1(void)
{
    std::array<u8, 11> buf{};
    for (int reg = 0; reg < BANK1_WORDS; reg++) {
        for (int i = 0; i < 4; i++)
            buf[i] = bank1_values[reg * 4 + i];
        NRF24L01_WriteRegisterMulti(static_cast<u8>(reg), buf.data(), 4);
    }
    for (int i = 0; i < 11; i++)
        buf[i] = bank1_values[BANK1_WORDS * 4 + i];
    NRF24L01_WriteRegisterMulti(BANK1_WORDS, buf.data(), 11);
    for (const auto &reg4 : {bank1_reg4_on, bank1_reg4_off}) {
        std::array<u8, 4> v = reg4;
        NRF24L01_WriteRegisterMulti(4, v.data(), 4);
    }
}

} // namespace

// The inversion covers the whole word, so a zero byte also changes the state and 0 cannot get
// stuck. One step from 1 with a 0 bit gives 0 ^ 0x80200003 ^ 0xFFFFFFFF = 0x7FDFFFFC.
u32 NRFSETUP_UpdateLfsr(u32 lfsr, u8 b)
{
    for (int i = 0; i < 8; i++) {
        const u32 bit = (b >> i) & 1u;
        lfsr = (lfsr >> 1) ^ ((lfsr & 1u) ? LFSR_FEEDBACK : 0u) ^ ~(bit << LFSR_INTAP);
    }
    return lfsr;
}

u32 NRFSETUP_TxId(u32 start, int zeros)
{
    u32 lfsr = start;
    // A fixed id of 0 is skipped, which is not the same as feeding four zero bytes.
    if (Model.fixed_id)
        for (int i = 0; i < 4; i++)
            lfsr = NRFSETUP_UpdateLfsr(lfsr, static_cast<u8>(Model.fixed_id >> (8 * i)));
    for (int i = 0; i < zeros; i++)
        lfsr = NRFSETUP_UpdateLfsr(lfsr, 0);
    return lfsr;
}

void NRFSETUP_BringUpTail(void)
{
    NRF24L01_Activate(ACTIVATE_CODE);
    tfp_printf("Trying to switch banks\n");
    if (NRF24L01_ReadReg(NRF24L01_07_STATUS) & STATUS_BANK1) {
        tfp_printf("BK2421 detected\n");
        write_bank1();
    } else {
        tfp_printf("nRF24L01 detected\n");
    }
    // On a BK2421 this command toggles the bank, so the second one returns to bank 0 for later
    // register access.
    NRF24L01_Activate(ACTIVATE_CODE);
}

int NRFSETUP_WaitSent(void)
{
    for (int i = 0; i < NRFSETUP_SENT_POLLS; i++)
        if (NRF24L01_ReadReg(NRF24L01_07_STATUS) & NRF24L01_STATUS_TX_DS)
            return 1;
    return 0;
}

void NRFSETUP_StartSending(void)
{
    NRF24L01_FlushTx();
    NRF24L01_WriteReg(NRF24L01_00_CONFIG, 0x0E);
}

// After a chip reset the caller must set the power itself: an unchanged copy here means no write.
void NRFSETUP_FollowPower(u8 *power)
{
    if (*power != Model.tx_power) {
        *power = static_cast<u8>(Model.tx_power);
        NRF24L01_SetPower(*power);
    }
}
