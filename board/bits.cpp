// The 16-bit bit-scan tables and the table-driven scans they serve.
#include "board/bits.h"

// Maps every 16-bit value to the index of its lowest and highest set bit, and scans a 64-bit set
// by picking its outermost non-zero 16-bit chunk and adding that chunk's offset.
// BuildBitScanTables must run before either scan.
int lowest_bit_table[65536];
int highest_bit_table[65536];

void BuildBitScanTables() {
  lowest_bit_table[0] = 0;
  highest_bit_table[0] = 0;
  for (int v = 1; v < 65536; ++v) {
    int low = 0;
    while (!(v & (1 << low))) ++low;
    int high = 15;
    while (!(v & (1 << high))) --high;
    lowest_bit_table[v] = low;
    highest_bit_table[v] = high;
  }
}

int FirstBitByTable(Bitboard set) {
  if (set & 0xFFFF) return lowest_bit_table[set & 0xFFFF];
  if ((set >> 16) & 0xFFFF) return lowest_bit_table[(set >> 16) & 0xFFFF] + 16;
  if ((set >> 32) & 0xFFFF) return lowest_bit_table[(set >> 32) & 0xFFFF] + 32;
  // An empty set also ends here and gives 48, while LastBitByTable gives 0 for it.
  return lowest_bit_table[(set >> 48) & 0xFFFF] + 48;
}

int LastBitByTable(Bitboard set) {
  if (set >> 48) return highest_bit_table[set >> 48] + 48;
  if ((set >> 32) & 0xFFFF) return highest_bit_table[(set >> 32) & 0xFFFF] + 32;
  if ((set >> 16) & 0xFFFF) return highest_bit_table[(set >> 16) & 0xFFFF] + 16;
  return highest_bit_table[set & 0xFFFF];
}
