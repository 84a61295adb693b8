// Fuzz target: arbitrary bytes as the files the engine reads. Either a move
// file for "read" or "testgame", or the info and score fields of a genuine
// hash file (its keys kept, since a random key never matches a position)
// loaded with "loadhash" and followed by searches and pondering.
//
// The first byte chooses:
//   bits 0-1  0 "read game", 1 "testgame game", 2 "loadhash" of the whole
//             file, 3 "loadhash" of a short file (its first 1/256, 256 KiB,
//             and a torn last entry of the input's last length % 8 bytes)
//   bit 2     "xboard" first
//   bit 3     "hard": pondering after the engine's moves
//   bit 4     two legal moves before the file (a move file continues the game)
//   bit 5     a short clock ("time 30")
//   bit 6     searches three plies deep instead of one
// The rest is the move file, or the hash fields: 8 bytes per entry (info,
// then score, little-endian) for the entries of the genuine file in the
// order below, the positions nearest the start of the game first (for the
// short file, those of the entries it holds).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/keys.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "game/clock.h"
#include "game/engine_search.h"
#include "game/engine_state.h"
#include "game/hash_file.h"
#include "game/notation.h"
#include "movegen/generate.h"
#include "search/hash_table.h"
#include "tests/fuzz/fuzz_engine.h"
#include "tests/fuzz/input_limits.h"

namespace {

constexpr int ENTRY_BYTES = 16;

// The genuine file's entries that hold a position, in the order the input
// overwrites them, with their original fields for putting them back.
struct Genuine {
  uint32_t index;
  uint8_t fields[8];
};
std::vector<Genuine> genuine;
bool genuine_ready = false;

// Every non-empty entry of the genuine file, as the loader decodes it, and
// where in that list each entry of `genuine` stands. Most whole-file inputs
// hand these, patched, to the load as the file's content instead of
// writing and reading 64 MiB; one in WHOLE_FILE_PERIOD (the first among
// them) patches the file and loads it for real.
constexpr unsigned long WHOLE_FILE_PERIOD = 64;
unsigned long whole_file_loads = 0;
std::vector<uint32_t> base_indices, input_indices;
std::vector<HashEntry> base_entries, input_entries;
std::vector<uint32_t> genuine_slot;

// The short file: the genuine file's first entries, which the entries of
// `genuine` among them patch in the same order. Reading 64 MiB is most of
// the cost of a whole-file input; the short one also ends early, as a file
// cut off in writing does.
constexpr uint32_t SHORT_ENTRIES = HASH_TABLE_SIZE / 256;
std::vector<uint8_t> short_file, short_input;
std::vector<uint32_t> short_genuine;

void SearchFrom(const Position& p, int depth) {
  FuzzedEngine().clock.search_start_ms = 0;
  FuzzedEngine().clock.soft_limit = ~0ul;
  FuzzedEngine().clock.hard_limit = ~0ul;
  FuzzedEngine().clock.time_left = 2000000000;
  FuzzedEngine().clock.poll_countdown = 1000000000;
  EngineSearch(FuzzedEngine().search, FuzzedEngine().clock, p,
               ClockLimits(FuzzedEngine().clock, FuzzedEngine().game, 0, depth));
}

void AddEntryOf(const Position& p, std::vector<bool>& taken) {
  for (int repeated = 0; repeated <= 1; ++repeated) {
    Position q = p;
    q.repeated = repeated;
    const uint64_t key = q.repeated ? q.hash_key ^ repetition_key : q.hash_key;
    const uint32_t index = uint32_t(key & (HASH_TABLE_SIZE - 1));
    if (OpenSlot(hash_table[index]).key == key && !taken[index]) {
      taken[index] = true;
      genuine.push_back({index, {}});
    }
  }
}

// A search of the first moves of a game fills the table, which is written
// as "hash" with the engine's own routine and kept for every input.
void MakeGenuineFile() {
  ResetEngine();
  NewGame(FuzzedEngine().game);
  SearchFrom(FuzzedEngine().game.position, 5);
  Position line = FuzzedEngine().game.position;
  for (const char* text : {"e2e4", "e7e5", "g1f3"}) {
    Move moves[256];
    const Move* end = GenerateLegalMoves(line, moves);
    for (const Move* m = moves; m != end; ++m) {
      char buffer[8];
      if (strcmp(CoordinateText(*m, buffer), text) == 0) {
        MakeMove(line, *m, FuzzedEngine().game.key_history);
        break;
      }
    }
    SearchFrom(line, 4);
  }
  if (DumpHashFile("hash") != HashFileResult::DONE) {
    fprintf(stderr, "cannot write the genuine hash file\n");
    return;
  }

  std::vector<bool> taken(HASH_TABLE_SIZE, false);
  // The start position, its children and grandchildren first.
  NewGame(FuzzedEngine().game);
  const Position root = FuzzedEngine().game.position;
  AddEntryOf(root, taken);
  Move first[256];
  const Move* first_end = GenerateLegalMoves(root, first);
  std::vector<Position> children;
  for (const Move* m = first; m != first_end; ++m) {
    Position child = root;
    MakeMove(child, *m, FuzzedEngine().game.key_history);
    AddEntryOf(child, taken);
    children.push_back(child);
  }
  for (const Position& child : children) {
    Move second[256];
    const Move* second_end = GenerateLegalMoves(child, second);
    for (const Move* m = second; m != second_end; ++m) {
      Position grandchild = child;
      MakeMove(grandchild, *m, FuzzedEngine().game.key_history);
      AddEntryOf(grandchild, taken);
    }
  }
  for (uint32_t index = 0; index < HASH_TABLE_SIZE; ++index) {
    if (OpenSlot(hash_table[index]).key != 0 && !taken[index]) genuine.push_back({index, {}});
  }
  std::vector<uint32_t> slot_of(HASH_TABLE_SIZE, UINT32_MAX);
  const HashEntry empty = {};
  for (uint32_t index = 0; index < HASH_TABLE_SIZE; ++index) {
    const HashEntry entry = OpenSlot(hash_table[index]);
    if (memcmp(&entry, &empty, sizeof empty) == 0) continue;
    slot_of[index] = uint32_t(base_indices.size());
    base_indices.push_back(index);
    base_entries.push_back(entry);
  }
  for (const Genuine& g : genuine) genuine_slot.push_back(slot_of[g.index]);
  FILE* file = fopen("hash", "rb");
  if (!file) return;
  for (Genuine& g : genuine) {
    if (fseek(file, long(g.index) * ENTRY_BYTES, SEEK_SET) != 0 || fread(g.fields, 1, 8, file) != 8) {
      fclose(file);
      genuine.clear();
      return;
    }
  }
  short_file.resize(size_t(SHORT_ENTRIES) * ENTRY_BYTES);
  if (fseek(file, 0, SEEK_SET) != 0 ||
      fread(short_file.data(), 1, short_file.size(), file) != short_file.size()) {
    fclose(file);
    genuine.clear();
    return;
  }
  fclose(file);
  for (const Genuine& g : genuine) {
    if (g.index < SHORT_ENTRIES) short_genuine.push_back(g.index);
  }
  short_input.reserve(short_file.size() + 8);
  genuine_ready = true;
  fprintf(stderr, "genuine hash file: %zu entries, %zu in the short file\n", genuine.size(),
          short_genuine.size());
}

// Overwrites the info and score fields of the first entries with `fields`
// (or, with nullptr, puts the genuine ones back). Returns the count done.
size_t PatchHashFile(const uint8_t* fields, size_t count) {
  FILE* file = fopen("hash", "r+b");
  if (!file) return 0;
  if (count > genuine.size()) count = genuine.size();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* bytes = fields ? fields + 8 * i : genuine[i].fields;
    if (fseek(file, long(genuine[i].index) * ENTRY_BYTES, SEEK_SET) != 0 || fwrite(bytes, 1, 8, file) != 8) {
      break;
    }
  }
  fclose(file);
  return count;
}

uint32_t Little(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The genuine entries with the first `count` patched by `fields`, as the
// loader would decode them from the patched file.
void PatchedEntries(const uint8_t* fields, size_t count) {
  input_indices = base_indices;
  input_entries = base_entries;
  if (count > genuine.size()) count = genuine.size();
  for (size_t i = 0; i < count; ++i) {
    HashEntry& entry = input_entries[genuine_slot[i]];
    entry.info = Little(fields + 8 * i);
    entry.score = int32_t(Little(fields + 8 * i + 4));
  }
}

// "loadhash" of the whole file with the input's fields: from the file on
// disk now and then, and then checked against the entries the other loads
// are given.
void LoadWholeFile(const uint8_t* rest, size_t rest_size) {
  PatchedEntries(rest, rest_size / 8);
  if (whole_file_loads++ % WHOLE_FILE_PERIOD != 0) {
    KeepHashFile("hash", input_indices.data(), input_entries.data(), uint32_t(input_indices.size()));
    Command("loadhash");
    return;
  }
  const size_t patched = PatchHashFile(rest, rest_size / 8);
  Command("loadhash");
  PatchHashFile(nullptr, patched);
  for (size_t i = 0; i < input_indices.size(); ++i) {
    const HashEntry loaded = OpenSlot(hash_table[input_indices[i]]);
    if (memcmp(&loaded, &input_entries[i], sizeof(HashEntry)) != 0) {
      fprintf(stderr, "fuzz check failed: a loaded entry differs from the file's\n");
      abort();
    }
  }
}

// Loads the short file made of the input's fields and torn tail; the
// genuine file is put aside meanwhile and back afterwards.
void LoadShortFile(const uint8_t* rest, size_t rest_size) {
  short_input.assign(short_file.begin(), short_file.end());
  const size_t count = std::min(rest_size / 8, short_genuine.size());
  for (size_t i = 0; i < count; ++i)
    memcpy(&short_input[size_t(short_genuine[i]) * ENTRY_BYTES], rest + 8 * i, 8);
  const size_t tail = rest_size % 8;
  short_input.insert(short_input.end(), rest + rest_size - tail, rest + rest_size);
  if (rename("hash", "hash_whole") != 0) return;
  WriteFile("hash", short_input.data(), short_input.size());
  Command("loadhash");
  rename("hash_whole", "hash");
}

void Prelude(unsigned flags) {
  if (flags & 4) Command("xboard");
  if (flags & 8) Command("hard");
  if (flags & 32) Command("time 30");
}

void RunInput(const uint8_t* data, size_t size) {
  if (size == 0) return;
  FuzzSetUp();
  if (!genuine_ready) MakeGenuineFile();
  ResetEngine();
  FeedStandardInput(nullptr, 0);
  const unsigned flags = data[0];
  // One ply still probes the loaded entries of the position and of its
  // children; an input may ask for three, pondering as deep.
  FuzzedEngine().game.modes.search_depth_limit = (flags & 64) ? FUZZ_SEARCH_DEPTH : 1;
  fuzz_ponder_depth = (flags & 64) ? 0 : 1;
  const uint8_t* rest = data + 1;
  const size_t rest_size = size - 1;

  if ((flags & 3) < 2) {
    WriteFile("game", rest, rest_size);
    Prelude(flags);
    if (flags & 16) {
      Command("force");
      PlayLegalMove(rest_size);
      PlayLegalMove(flags);
    }
    Command((flags & 3) == 0 ? "read game" : "testgame game");
    Command("go");
    PlayLegalMove(0);
    Command("display");
    return;
  }

  if (!genuine_ready) return;
  if ((flags & 3) == 3) {
    LoadShortFile(rest, rest_size);
  } else {
    LoadWholeFile(rest, rest_size);
  }
  Prelude(flags);
  Command("go");
  for (size_t i = 0; i < 3 && !FuzzedEngine().quit_requested; ++i) {
    if (!PlayLegalMove(i < rest_size ? rest[i] : 0)) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunInput(data, size);
  EndInput();
  return 0;
}
