// Zobrist keys: the fixed-seed additive lagged-Fibonacci generator (lags 24
// and 55), the key tables drawn from it in a fixed stream order, and the keys
// of a position computed from scratch.
#include "board/keys.h"

// Draws a repeatable stream of 64-bit keys and combines them into position keys by exclusive or.
// RandomKey takes its halves from one shared generator state, and InitKeys fills the tables from
// that stream. The two Compute functions only read the tables, so InitKeys has to run before them.
uint64_t piece_keys[2][7][64];
uint64_t enpassant_keys[64];
uint64_t castling_keys[4];
uint64_t repetition_key;
uint64_t side_key;

namespace {

constexpr uint32_t kSeed[55] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A, 0x171FA3B3,
    0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA, 0x56BA8FBE,
    0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA,
    0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435,
    0xD03E7513, 0xDAE66BC2, 0x01C20BE1, 0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,
    0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8,
    0x2FF5717C, 0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15,
};

uint32_t Draw(KeyGenerator& g) {
  g.state[g.index_j] += g.state[g.index_k];
  uint32_t result = g.state[g.index_j];
  g.index_j = g.index_j == 0 ? 54 : g.index_j - 1;
  g.index_k = g.index_k == 0 ? 54 : g.index_k - 1;
  return result;
}

}  // namespace

KeyGenerator SeededKeyGenerator() {
  KeyGenerator g;
  for (int i = 0; i < 55; ++i) g.state[i] = kSeed[i];
  g.index_j = 54;
  g.index_k = 23;
  return g;
}

uint64_t RandomKey(KeyGenerator& g) {
  uint64_t low = Draw(g);
  uint64_t high = Draw(g);
  return low | high << 32;
}

void InitKeys() {
  // A generator from the seed makes every call draw the same keys.
  KeyGenerator g = SeededKeyGenerator();
  for (int square = 0; square < 64; ++square) {
    for (int colour = WHITE; colour >= BLACK; --colour)
      for (int piece = PAWN; piece <= KING; ++piece) piece_keys[colour][piece][square] = RandomKey(g);
    enpassant_keys[square] = RandomKey(g);
  }
  for (int right = 0; right < 4; ++right) castling_keys[right] = RandomKey(g);
  repetition_key = RandomKey(g);
  side_key = RandomKey(g);
}

uint64_t ComputePawnKey(const Position& p) {
  uint64_t key = 0;
  for (int square = 0; square < 64; ++square) {
    if (p.board[square] == PAWN) key ^= piece_keys[WHITE][PAWN][square];
    if (p.board[square] == -PAWN) key ^= piece_keys[BLACK][PAWN][square];
  }
  return key;
}

uint64_t ComputeHashKey(const Position& p) {
  uint64_t key = 0;
  for (int square = 0; square < 64; ++square) {
    int code = p.board[square];
    if (code > 0 && code <= KING) key ^= piece_keys[WHITE][code][square];
    if (code < 0 && code >= -KING) key ^= piece_keys[BLACK][-code][square];
  }
  // No target is stored as -1, which must not be used as an index and adds nothing to the key.
  if (p.enpassant_square >= 0 && p.enpassant_square < 64) key ^= enpassant_keys[p.enpassant_square];
  if (p.WhiteOO) key ^= castling_keys[CASTLE_WHITE_OO];
  if (p.WhiteOOO) key ^= castling_keys[CASTLE_WHITE_OOO];
  if (p.blackOO) key ^= castling_keys[CASTLE_BLACK_OO];
  if (p.blackOOO) key ^= castling_keys[CASTLE_BLACK_OOO];
  // Present for White only, so MakeMove can switch sides by flipping this key on each move.
  if (p.white_to_move) key ^= side_key;
  return key;
}
