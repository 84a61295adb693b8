// The test environment every unit test program shares: the engine's tables
// are built once, as at start-up, before the first test runs.
#include <gtest/gtest.h>

#include "game/engine_tables.h"
#include "movegen/tables.h"

namespace {

struct Tables : ::testing::Environment {
  void SetUp() override { InitTables(); }
};
const auto* const tables_env = ::testing::AddGlobalTestEnvironment(new Tables);

}  // namespace
