// Quiet positions for the evaluation tuner from games in PGN: replays each
// game's moves (standard algebraic notation) with the engine's own move
// generator from its start (the FEN tag or the initial position) and writes
// every quiet position as "FEN;result", the result 1, 0.5 or 0 from White's
// point of view. A position is quiet when the side to move is not in check
// and a search of the captures alone finds nothing better than the static
// score of the modern evaluation. Games without a decisive or drawn result,
// or with a move that does not read, are skipped whole (and counted on
// standard error).
//
//   tuning_positions [--skip N] GAMES.pgn... > positions.txt
//
// --skip N leaves out the first N plies of each game (default 0).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "board/types.h"
#include "eval/modern_evaluate.h"
#include "game/engine_tables.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"

namespace {

constexpr int QUIESCENCE_PLIES = 12;

// The captures-only search, to a bounded depth, on the modern evaluation.
int Captures(const Position& p, int alpha, int beta, int plies) {
  const int stand = ModernEvaluate(p);
  if (stand >= beta || plies == 0) return stand;
  if (stand > alpha) alpha = stand;
  Move moves[256];
  Move* const end = GenerateCaptures(p, moves);
  for (Move* m = moves; m < end; ++m) {
    Position child = p;
    MakeMoveUnrecorded(child, *m);
    if (MoverInCheck(child)) continue;
    child.repetition_start = child.repetition_end = 0;
    const int score = -Captures(child, -beta, -alpha, plies - 1);
    if (score >= beta) return score;
    if (score > alpha) alpha = score;
  }
  return alpha;
}

bool IsQuiet(const Position& p) {
  if (InCheck(p)) return false;
  return Captures(p, -INFINITE_SCORE, INFINITE_SCORE, QUIESCENCE_PLIES) == ModernEvaluate(p);
}

const char PIECE_LETTERS[] = " PBNRQK";

// The legal move that a move in standard algebraic notation names, or 0.
Move ReadSan(const Position& p, std::string san) {
  while (!san.empty() && std::strchr("+#!?", san.back())) san.pop_back();
  Move moves[LEGAL_LIST_SIZE];
  Move* const end = GenerateLegalMoves(p, moves);
  if (san == "O-O" || san == "O-O-O" || san == "0-0" || san == "0-0-0") {
    const int step = san.size() == 3 ? 2 : -2;
    for (Move* m = moves; m < end; ++m)
      if (MovePiece(*m) == KING && MoveTo(*m) - MoveFrom(*m) == step) return *m;
    return 0;
  }
  int piece = PAWN;
  if (!san.empty() && std::strchr("NBRQK", san[0])) {
    piece = int(std::strchr(PIECE_LETTERS, san[0]) - PIECE_LETTERS);
    san.erase(0, 1);
  }
  int promotion = 0;
  const size_t equals = san.find('=');
  if (equals != std::string::npos) {
    if (equals + 1 >= san.size() || !std::strchr("NBRQ", san[equals + 1])) return 0;
    promotion = int(std::strchr(PIECE_LETTERS, san[equals + 1]) - PIECE_LETTERS);
    san.erase(equals);
  }
  if (san.size() < 2) return 0;
  const char file = san[san.size() - 2], rank = san[san.size() - 1];
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return 0;
  const int to = (rank - '1') * 8 + (file - 'a');
  int from_file = -1, from_rank = -1;
  for (size_t i = 0; i + 2 < san.size(); ++i) {
    const char c = san[i];
    if (c >= 'a' && c <= 'h') from_file = c - 'a';
    else if (c >= '1' && c <= '8') from_rank = c - '1';
    else if (c != 'x') return 0;
  }
  Move found = 0;
  for (Move* m = moves; m < end; ++m) {
    if (MovePiece(*m) != piece || MoveTo(*m) != to || MovePromotion(*m) != promotion) continue;
    if (from_file >= 0 && FileOf(MoveFrom(*m)) != from_file) continue;
    if (from_rank >= 0 && RankOf(MoveFrom(*m)) != from_rank) continue;
    if (found) return 0;  // ambiguous
    found = *m;
  }
  return found;
}

struct Game {
  std::string fen;
  std::string result;
  std::vector<std::string> moves;
};

// The value of a header line's tag, or "".
std::string TagValue(const std::string& line, const char* tag) {
  const std::string opening = std::string("[") + tag + " \"";
  if (line.compare(0, opening.size(), opening) != 0) return "";
  const size_t close = line.rfind('"');
  return close > opening.size() ? line.substr(opening.size(), close - opening.size()) : "";
}

// Appends the move tokens of a movetext line: move numbers, comments,
// numeric annotations, variations and the result are left out.
void ReadMoveText(const std::string& line, Game& game, int& comment_depth, int& variation_depth) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (comment_depth) {
      if (c == '}') comment_depth = 0;
      ++i;
      continue;
    }
    if (c == '{') {
      comment_depth = 1;
      ++i;
      continue;
    }
    if (c == ';') return;
    if (c == '(') {
      ++variation_depth;
      ++i;
      continue;
    }
    if (c == ')') {
      if (variation_depth) --variation_depth;
      ++i;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < line.size() && !std::strchr(" \t\r{}();", line[j])) ++j;
    std::string token = line.substr(i, j - i);
    i = j;
    if (variation_depth || token[0] == '$') continue;
    const size_t dot = token.find_last_of('.');
    if (dot != std::string::npos) token.erase(0, dot + 1);
    if (token.empty() || token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*") continue;
    if (token[0] >= '0' && token[0] <= '9' && token.find_first_not_of("0123456789") == std::string::npos)
      continue;
    game.moves.push_back(token);
  }
}

struct Totals {
  long games = 0, skipped = 0, positions = 0;
};

void WriteGame(const Game& game, int skip, Totals& totals) {
  const char* result = game.result == "1-0"       ? "1"
                       : game.result == "0-1"     ? "0"
                       : game.result == "1/2-1/2" ? "0.5"
                                                  : nullptr;
  Position p;
  if (!result || !ReadFen(game.fen.empty() ? "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
                                           : game.fen.c_str(),
                          p)) {
    ++totals.skipped;
    return;
  }
  std::vector<std::string> lines;
  char fen[FEN_BUFFER_SIZE];
  int ply = 0;
  for (const std::string& san : game.moves) {
    const Move m = ReadSan(p, san);
    if (!m) {
      std::fprintf(stderr, "tuning_positions: no legal move \"%s\" in a game; skipped\n", san.c_str());
      ++totals.skipped;
      return;
    }
    MakeMoveUnrecorded(p, m);
    // No draw test reads the keys: a history of one slot, so that the
    // written counter is 0.
    p.repetition_start = 0;
    p.repetition_end = 1;
    if (++ply <= skip || !IsQuiet(p)) continue;
    WriteFen(p, 1 + ply / 2, fen);
    lines.push_back(std::string(fen) + ";" + result);
  }
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  ++totals.games;
  totals.positions += long(lines.size());
}

}  // namespace

int main(int argc, char** argv) {
  InitTables();
  int skip = 0, first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--skip") == 0) {
    skip = std::atoi(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: tuning_positions [--skip N] GAMES.pgn...\n");
    return 2;
  }
  Totals totals;
  for (int a = first; a < argc; ++a) {
    FILE* in = std::fopen(argv[a], "r");
    if (!in) {
      std::fprintf(stderr, "tuning_positions: cannot read %s\n", argv[a]);
      return 1;
    }
    Game game;
    bool in_moves = false;
    int comment_depth = 0, variation_depth = 0;
    char buffer[4096];
    std::string line;
    auto finish = [&] {
      if (in_moves || !game.result.empty()) WriteGame(game, skip, totals);
      game = Game();
      in_moves = false;
      comment_depth = variation_depth = 0;
    };
    while (std::fgets(buffer, sizeof buffer, in)) {
      line = buffer;
      while (line.back() != '\n' && std::fgets(buffer, sizeof buffer, in)) line += buffer;
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      if (!comment_depth && !line.empty() && line[0] == '[') {
        if (in_moves) finish();
        const std::string fen = TagValue(line, "FEN"), result = TagValue(line, "Result");
        if (!fen.empty()) game.fen = fen;
        if (!result.empty()) game.result = result;
        continue;
      }
      if (line.empty() && !comment_depth) continue;
      in_moves = true;
      ReadMoveText(line, game, comment_depth, variation_depth);
    }
    finish();
    std::fclose(in);
  }
  std::fprintf(stderr, "tuning_positions: %ld games, %ld positions, %ld games skipped\n", totals.games,
               totals.positions, totals.skipped);
  return 0;
}
