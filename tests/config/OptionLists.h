// The option lists as the settings file's values spell them, written once for
// the tests that check them: the hash types come from the catalogue, in its
// order, "none" last.
#pragma once

#include <gtest/gtest.h>

#include "catalogue.h"
#include "myConfig.h"

inline void ExpectTheOptionLists() {
  TStringsArray Types;
  for (const TCodeTypeEntry& Entry : CodeTypeEntries()) Types.emplace_back(Entry.Name);
  Types.emplace_back("none");
  EXPECT_EQ(CodeTypeList, Types);
  EXPECT_EQ(DateFormatList, (TStringsArray{"dd/mm/yyyy", "dd-mm-yyyy", "dd-mmm-yyyy", "dd mmmm yyyy"}));
  EXPECT_EQ(TimeFormatList, (TStringsArray{"hh:mm:ss", "h:mm"}));
  EXPECT_EQ(SizeFormatList, (TStringsArray{"bytes", "Kb", "Mb", "Gb", "auto"}));
  EXPECT_EQ(ThreadPriorityList,
            (TStringsArray{"Idle", "Lowest", "Lower", "Normal", "Higher", "Highest", "TimeCritical"}));
}
