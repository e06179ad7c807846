#pragma once
// The check of every open store: its customer records, its counters in
// KEYS.FIL and its name and phone indexes.

#include <array>
#include <cstddef>
#include <vector>

#include "data/customers.h"
#include "tools/check_fields.h"
#include "tools/check_invoices.h"

namespace reelkeep::tools {

// A customer's last three invoices can only be judged against the day
// files, so the stores can be checked while the day files still are: the
// store check keeps the fields (they lie together in record B) with the
// place among its findings where theirs belong.
struct LastInvoicesToCheck {
    static constexpr std::size_t kFrom =
        data::CustomerRecordB::span(data::lastInvoiceDateField(1)).offset;
    static constexpr std::size_t kLength =
        data::CustomerRecordB::span(data::lastInvoiceNumberField(data::kLastInvoiceSlots)).offset +
        data::CustomerRecordB::span(data::lastInvoiceNumberField(data::kLastInvoiceSlots)).width -
        kFrom;

    std::size_t findingsBefore = 0;
    int store = 0;
    long cell = 0;
    std::array<char, kLength> fields{};
};

// Needs the stock sizes in the context (for the last titles); leaves the
// customers' last invoices to finishStoreCheck.
std::vector<LastInvoicesToCheck> startStoreCheck(CheckContext& context);

// Puts the findings of the store check (`found`, with the last invoices it
// left) into context.report, the last invoices judged against the day
// files.
void finishStoreCheck(CheckContext& context, const CheckReport& found,
                      const std::vector<LastInvoicesToCheck>& lastInvoices, const DayFiles& days);

// Both in turn: the whole check of the stores, with the day files known.
void checkStores(CheckContext& context, const DayFiles& days);

}  // namespace reelkeep::tools
