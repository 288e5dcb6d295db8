// builtins/Dispatch.h: the dispatcher of the built-in methods and the global functions
// it implements itself. Every built-in method object carries a code from 1000 to 1116
// and runs the shared built-in body; evaluating that body calls callBuiltin, which
// picks the behaviour by the code alone through one table indexed by code, joined at
// compile time from the class modules' member rows and the rows of Dispatch.cpp.
// Methods the host implements (window, document and element methods) are forwarded
// to hostCallMethod. A method answers a new value (count 0), a shared value, or null
// for "no value"; nothing here reports to the host.
#pragma once
#include <cstdint>

#include "builtins/BuiltinCall.h"

class EvalFrame;
struct EvalContext;
struct Script;

// Runs the method the frame's function carries, with the frame's this as receiver and
// its arguments. Only eval sets *scriptOut: a compiled Script with one count, for the
// interpreter to run in this frame. A code without a row, or one whose row has no
// handler, yields no value.
Value *callBuiltin(EvalContext &context, EvalFrame &frame, Script **scriptOut);

// The row of a method code, or null outside 1000 to 1116.
const BuiltinRow *builtinRow(int32_t code);

// The methods this module implements.
Value *callParseInt(BuiltinCall &call);
Value *callParseFloat(BuiltinCall &call);
Value *callAssign(BuiltinCall &call);
Value *callEval(BuiltinCall &call);
Value *callToString(BuiltinCall &call);
Value *callValueOf(BuiltinCall &call);
Value *callAnswerFalse(BuiltinCall &call);  // javaEnabled, taintEnabled
Value *callEscape(BuiltinCall &call);
Value *callUnescape(BuiltinCall &call);
Value *callIsNaN(BuiltinCall &call);
// The host-forwarded groups. While alert, confirm or prompt is inside the host,
// engine.modalCallActive is set and every JS_Evaluate is refused.
Value *callWindowMethod(BuiltinCall &call);
Value *callDocumentMethod(BuiltinCall &call);
Value *callElementMethod(BuiltinCall &call);

// What new with the built-in constructor of that code does to the new instance; core
// calls it through the hook JS_Init hands it (ObjectValue::initFromConstructor).
void fillFromConstructor(ObjectValue *instance, int32_t code, ObjectValue *arguments);
