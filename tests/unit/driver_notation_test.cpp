// Move notation: parsing coordinate text into move words, the legality
// test, and the protocol and coordinate forms.
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/new_game.h"
#include "game/engine_tables.h"
#include "game/notation.h"
#include "movegen/tables.h"

namespace {

class Notation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTables(); }

  static Position Start() { return InitialPosition(); }

  // The checks here and in Play are EXPECT, not ASSERT, because a fatal assertion cannot be used
  // in a function that returns a value.
  static Position FromFen(const char* fen) {
    Position p{};
    EXPECT_TRUE(ReadFen(fen, p)) << fen;
    return p;
  }

  // Takes the position by value, so the caller's copy stays as it was. Each text is parsed against
  // the position the moves before it have led to, which lets a case reach a state such as a fresh
  // double pawn step.
  static Position Play(Position p, std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
      const Move m = ParseMove(p, text);
      EXPECT_TRUE(m != 0 && IsLegalMove(p, m)) << text;
      MakeMoveUnrecorded(p, m);
    }
    return p;
  }
};

// The word is what the parser must return even when legal is 0: parsing fills in squares and
// pieces, and IsLegalMove alone decides whether the move can be played.
struct ParseCase {
  const char* fen;  // nullptr: the initial position
  const char* text;
  Move word;
  int legal;
};

constexpr const char* kCastling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr const char* kCastlingBlack = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1";
constexpr const char* kPromotion = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1";

TEST_F(Notation, ParsesMoveTextIntoWords) {
  // Squares count from a1 = 0 along the ranks, so e2 is 12 and e4 is 28. A word holds the from
  // square, the to square shifted by 6 and the piece shifted by 12: e2e4 is 12 + 28 * 64 + 1 *
  // 4096 = 5900, and White's e1g1 is 4 + 6 * 64 + 6 * 4096 = 24964.
  const ParseCase cases[] = {
      {nullptr, "e2e4", 5900, 1},
      {nullptr, "e2e5", 6412, 0},
      {nullptr, "g1f3", MoveWord(6, 21, KNIGHT, 0, 0), 1},
      {nullptr, "e7e5", MoveWord(52, 36, PAWN, 0, 0), 0},  // Black's move, White to move
      {nullptr, "e4e5", MoveWord(28, 36, 0, 0, 0), 0},     // from an empty square
      {nullptr, "e2e4q", MoveWord(12, 28, PAWN, 0, QUEEN), 0},
      {kCastling, "e1g1", 24964, 1},
      {kCastling, "e1c1", 24708, 1},
      {kCastlingBlack, "e8g8", 28604, 1},
      {kCastlingBlack, "e8c8", 28348, 1},
      {kPromotion, "a7a8q", MoveWord(48, 56, PAWN, 0, QUEEN), 1},
      {kPromotion, "a7a8r", MoveWord(48, 56, PAWN, 0, ROOK), 1},
      {kPromotion, "a7a8b", MoveWord(48, 56, PAWN, 0, BISHOP), 1},
      {kPromotion, "a7a8n", MoveWord(48, 56, PAWN, 0, KNIGHT), 1},
      {kPromotion, "a7a8", MoveWord(48, 56, PAWN, 0, 0), 0},
  };
  for (const ParseCase& c : cases) {
    const Position p = c.fen ? FromFen(c.fen) : Start();
    const Move m = ParseMove(p, c.text);
    EXPECT_EQ(m, c.word) << c.text;
    EXPECT_EQ(IsLegalMove(p, m), c.legal) << c.text;
  }
}

TEST_F(Notation, RejectsTextThatIsNoMove) {
  const Position p = FromFen(kPromotion);
  // a7a8q is a legal move in this position, so a7a8Q or a7a8qq can only fail for its spelling.
  for (const char* text : {"", "a7", "a7a", "a7a8k", "a7a8qq", "A7A8", "E2E4", "O-O", "O-O-O", "a7a8 ",
                           " a7a8", "i2i4", "a0a1", "a9a8", "a7a8\r", "a7a8Q"}) {
    EXPECT_EQ(ParseMove(p, text), 0u) << '"' << text << '"';
  }
}

TEST_F(Notation, EnPassantCaptureIsParsedWithThePawnTaken) {
  // f7f5 comes last because only the latest double step can be taken en passant; d7d5 is older, so
  // e5d6 must be refused.
  const Position p = Play(Start(), {"e2e4", "d7d5", "e4e5", "f7f5"});
  const Move m = ParseMove(p, "e5f6");
  EXPECT_EQ(MoveCaptured(m), PAWN);
  EXPECT_EQ(m, MoveWord(36, 45, PAWN, PAWN, 0));
  EXPECT_EQ(IsLegalMove(p, m), 1);
  // The other diagonal is no capture at all.
  EXPECT_EQ(IsLegalMove(p, ParseMove(p, "e5d6")), 0);
}

TEST_F(Notation, LegalityComparesTheWholeWord) {
  const Position p = Start();
  EXPECT_EQ(IsLegalMove(p, 5900), 1);
  // The squares and the pawn are still those of e2e4; only a higher bit differs.
  EXPECT_EQ(IsLegalMove(p, 5900 | 1u << 24), 0);
  EXPECT_EQ(IsLegalMove(p, 0), 0);
}

struct TextCase {
  Move word;
  const char* protocol;
  const char* coordinates;
};

TEST(MoveText, ProtocolAndCoordinateForms) {
  const TextCase cases[] = {
      {24964, "O-O", "e1g1"},
      {28604, "O-O", "e8g8"},
      {24708, "O-O-O", "e1c1"},
      {28348, "O-O-O", "e8c8"},
      {5900, "e2e4", "e2e4"},
      {52 | 60 << 6 | 1 << 12 | 5 << 18, "e7e8q", "e7e8q"},
      {MoveWord(48, 56, PAWN, 0, ROOK), "a7a8r", "a7a8r"},
      {MoveWord(48, 56, PAWN, 0, KNIGHT), "a7a8n", "a7a8n"},
      {MoveWord(48, 56, PAWN, 0, BISHOP), "a7a8b", "a7a8b"},
      {MoveWord(48, 56, PAWN, 0, KING), "a7a8", "a7a8"},  // no letter for other codes
      {MoveWord(4, 6, KING, KNIGHT, 0), "e1g1", "e1g1"},  // not the castling word
      {0, "a1a1", "a1a1"},
      {0xffffffffu, "h8h8", "h8h8"},
  };
  for (const TextCase& c : cases) {
    // Room for the longest forms, five characters as in e7e8q or O-O-O, and the terminating null.
    char buffer[6];
    EXPECT_STREQ(MoveText(c.word, buffer), c.protocol) << c.word;
    EXPECT_STREQ(CoordinateText(c.word, buffer), c.coordinates) << c.word;
  }
}

}  // namespace
