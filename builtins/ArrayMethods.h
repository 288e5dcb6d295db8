// builtins/ArrayMethods.h: join, reverse and sort (codes 1096 to 1098), for arrays and
// the host's collections of the array type. They work on the receiver's property
// list itself, every slot of it (properties a script added included): join reads it
// in list order, reverse and sort move the slots by relinking them, never by copying
// values, so each slot keeps its name. After a sort a[0] still reads the element
// stored under "0", wherever it now stands, while join and enumeration see the new
// order. The length is never touched.
#pragma once
#include <cstddef>
#include <cstdint>

#include "builtins/BuiltinCall.h"

class StringValue;

// A new string of the slots' texts in list order, each followed by the separator when
// there is one. Deliberate: the last element is followed by it too, so 1, 2, 3 joined
// with "," give "1,2,3,". The separator may be any value's text, a number's shared
// buffer included. Null when memory is refused.
StringValue *joinArray(ObjectValue *array, const char *separator);

// The list in reversed order: walking from the last slot to the first, each slot is
// unlinked and appended at the end.
void reverseArray(ObjectValue *array);

// By text in byte order, in exactly the order an exchange sort gives (for each
// position, every later one with a smaller text trades places with it), equal texts
// included, with n log n comparisons; slots whose value has no text keep their
// places, and numbers compare by their texts (10 before 9). False when memory for
// the work was refused; the list is then as it was.
bool sortArray(ObjectValue *array);

// Puts q where p stood and p where q stood; p comes before q in one list, and q may
// follow p immediately.
void exchangeEntries(PropertySlot *p, PropertySlot *q);

// The handlers. Each needs a typed receiver of the array type; anything else yields
// no value. join answers the new string; reverse and sort answer no value.
Value *arrayJoin(BuiltinCall &call);
Value *arrayReverse(BuiltinCall &call);
Value *arraySort(BuiltinCall &call);
