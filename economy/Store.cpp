/*
 * Turns a purchase outcome into its fixed lower-case word.
 */
#include "economy/Store.h"

const char* PurchaseResultName(PurchaseResult result) {
  switch (result) {
    case PurchaseResult::Success:
      return "success";
    case PurchaseResult::Cancelled:
      return "cancel";
    case PurchaseResult::Failed:
      return "fail";
  }
  // Reached only by a value outside the enumerators, which counts as a failure.
  return "fail";
}
