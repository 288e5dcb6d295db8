// The expression handlers and the name operations. Children are evaluated left to
// right; a child's value lands in operand1, or in operand2 when operand1 is taken.

#include <array>
#include <cstdint>
#include <cstring>

#include "core/Arithmetic.h"
#include "core/ArrayObject.h"
#include "core/Engine.h"
#include "core/ObjectValue.h"
#include "core/StringValue.h"
#include "core/Value.h"
#include "front/KindCodes.h"
#include "front/NumberLiteral.h"
#include "front/SyntaxNode.h"
#include "interp/EvalContext.h"
#include "interp/FunctionObject.h"
#include "interp/Handlers.h"
#include "platform/Ascii.h"
#include "platform/Runtime.h"

namespace {

// The integer of a value: its number toward zero, as a 32-bit signed integer.
int32_t integerOf(double number) { return truncateToInt32(number); }



}  // namespace

double literalNumber(SyntaxNode *literal) {
    if (!literal->numberReady) {
        literal->number = numberFromLiteral(literal->kind, literal->text);
        literal->numberReady = true;
    }
    return literal->number;
}

namespace {

// Once per node: out of line, so that the reads asking for the answer kept save no
// registers for it.
[[gnu::noinline, gnu::cold]] int32_t lookUpNameOf(SyntaxNode *node) {
    node->nameIndex = int16_t(node->text != nullptr ? lookupName(node->text, strlen(node->text)) : -1);
    return node->nameIndex;
}

}  // namespace

int32_t nameIndexOf(SyntaxNode *node) {
    if (node->nameIndex == NAME_NOT_LOOKED_UP) return lookUpNameOf(node);
    return node->nameIndex;
}

// A string literal has no number to keep, so its place holds a cache as an
// identifier's does: record["gamma"] is read as record.gamma is.
SlotCache *memberCache(SyntaxNode *node) {
    return node->kind == KIND_IDENTIFIER || node->kind == KIND_STRING ? &node->slotCache : nullptr;
}

// The name operations take the name's lookupName answer when the caller has it (an
// identifier node keeps it), else NAME_NOT_LOOKED_UP; either way they answer the same.
namespace {

// A call's locals, then its arguments. Written out rather than a loop, and inline in
// resolveKnown: every name a call's body reads comes here.
inline Value *lookupVariables(EvalFrame &frame, const char *name, int32_t nameIndex, SlotCache *cache) {
    if (Value *locals = frame.locals)
        if (Value *found = locals->getKnownProperty(name, nameIndex, cache)) return found;
    if (Value *arguments = frame.arguments)
        if (Value *found = arguments->getKnownProperty(name, nameIndex, cache)) return found;
    return nullptr;
}

// A parameter read again: without variables of the call in front of them, the
// arguments (always an arguments object) answer first, at the kept position. Null when
// the read is no such one, or the position does not answer.
inline Value *parameterAtKeptPosition(const char *name, const SlotCache *cache, EvalFrame &frame) {
    if (cache == nullptr || cache->serial != SLOT_CACHE_POSITION || frame.locals != nullptr || frame.arguments == nullptr)
        return nullptr;
    return argumentUpTo(static_cast<ArrayObject *>(frame.arguments), name, cache->position);
}

// lookupVariables, then the call's this.
inline Value *lookupKnown(EvalFrame &frame, const char *name, int32_t nameIndex, SlotCache *cache) {
    if (Value *found = lookupVariables(frame, name, nameIndex, cache)) return found;
    Value *thisObject = frame.thisObject;
    return thisObject != nullptr ? thisObject->getKnownProperty(name, nameIndex, cache) : nullptr;
}

Value *assignKnown(EvalFrame &frame, const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op,
                   bool create) {
    // Deliberate: stores try `this` before the arguments, the reverse of reads.
    Value *const scopes[] = {frame.locals, frame.thisObject, frame.arguments};
    for (Value *scope : scopes)
        if (scope != nullptr)
            if (Value *stored = scope->putKnownProperty(name, nameIndex, cache, value, op, create)) return stored;
    return nullptr;
}

// resolveKnown past the with objects, for a name read in a call's body.
[[gnu::always_inline]] inline Value *resolveInCall(const char *name, int32_t nameIndex, SlotCache *cache,
                                                   EvalFrame &frame, Value *globalObject) {
    if (Value *argument = parameterAtKeptPosition(name, cache, frame)) return argument;
    Value *found = lookupKnown(frame, name, nameIndex, cache);
    if (found == nullptr && globalObject != nullptr) found = globalObject->getKnownProperty(name, nameIndex, cache);
    return found != nullptr ? found : sharedNull();
}

// resolveKnown once no with object has answered: a call's scopes, or top-level code's
// this (when it is not the global object), then the global object.
[[gnu::always_inline]] inline Value *resolvePastWith(const char *name, int32_t nameIndex, SlotCache *cache,
                                                     EvalFrame &frame, Value *globalObject) {
    if (frame.function != nullptr) return resolveInCall(name, nameIndex, cache, frame, globalObject);
    Value *found = nullptr;
    if (frame.thisObject != nullptr && frame.thisObject != globalObject)
        found = frame.thisObject->getKnownProperty(name, nameIndex, cache);
    if (found == nullptr && globalObject != nullptr) found = globalObject->getKnownProperty(name, nameIndex, cache);
    // Deliberate: an undeclared name reads as null, so its typeof is "null".
    return found != nullptr ? found : sharedNull();
}

// resolveKnown with with objects in effect.
[[gnu::noinline]] Value *resolveThroughWith(const char *name, int32_t nameIndex, SlotCache *cache, EvalFrame &frame,
                                            Value *globalObject);

// Inline in each reader; a read under with goes on out of line at once.
[[gnu::always_inline]] inline Value *resolveKnown(const char *name, int32_t nameIndex, SlotCache *cache,
                                                  EvalFrame &frame, Value *globalObject) {
    if (frame.withObject != nullptr) return resolveThroughWith(name, nameIndex, cache, frame, globalObject);
    return resolvePastWith(name, nameIndex, cache, frame, globalObject);
}

Value *resolveThroughWith(const char *name, int32_t nameIndex, SlotCache *cache, EvalFrame &frame,
                          Value *globalObject) {
    // Every distinct `with` object on the stack is asked once, innermost first. The
    // frames of one with body share its object; a called body starts without one, so
    // the walk stops at the call.
    for (EvalFrame *run = &frame; run != nullptr && run->withObject != nullptr; run = run->outerWithFrame)
        if (Value *found = run->withObject->getKnownProperty(name, nameIndex, cache)) return found;
    return resolvePastWith(name, nameIndex, cache, frame, globalObject);
}

Value *assignKnown(const char *name, int32_t nameIndex, SlotCache *cache, Value *value, int32_t op, EvalFrame &frame,
                   Value *globalObject) {
    // Only existing variables of a call are changed; anything else is global, also
    // inside a `with` body.
    if (frame.function != nullptr)
        if (Value *stored = assignKnown(frame, name, nameIndex, cache, value, op, false)) return stored;
    if (globalObject == nullptr) return nullptr;
    return globalObject->putKnownProperty(name, nameIndex, cache, value, op, op == KIND_ASSIGN);
}

}  // namespace

Value *lookupInFrameScopes(EvalFrame &frame, const char *name) {
    return lookupKnown(frame, name, NAME_NOT_LOOKED_UP, nullptr);
}

Value *assignInFrameScopes(EvalFrame &frame, const char *name, Value *value, int32_t op, bool create) {
    return assignKnown(frame, name, NAME_NOT_LOOKED_UP, nullptr, value, op, create);
}

Value *resolveName(const char *name, EvalFrame &frame, Value *globalObject) {
    return resolveKnown(name, NAME_NOT_LOOKED_UP, nullptr, frame, globalObject);
}

Value *resolveIdentifier(SyntaxNode *identifier, EvalFrame &frame, Value *globalObject) {
    return resolveKnown(identifier->text, nameIndexOf(identifier), &identifier->slotCache, frame, globalObject);
}

namespace {

// resolveIdentifier for a read that does nothing but answer: a call's locals and
// arguments, then the global object's slot that the name's cache holds, where
// resolveKnown would ask those; null wherever it would ask anything else (a with
// object, a this object, a host, a search of the global object).
[[gnu::noinline]] Value *resolveAnyWithoutEffect(SyntaxNode *identifier, EvalFrame &frame, Value *globalObject);

// Inline where at-once values read names: most are a call's parameters read again.
[[gnu::always_inline]] inline Value *resolveWithoutEffect(SyntaxNode *identifier, EvalFrame &frame,
                                                          Value *globalObject) {
    if (frame.function != nullptr && frame.withObject == nullptr)
        if (Value *argument = parameterAtKeptPosition(identifier->text, &identifier->slotCache, frame))
            return argument;
    return resolveAnyWithoutEffect(identifier, frame, globalObject);
}

Value *resolveAnyWithoutEffect(SyntaxNode *identifier, EvalFrame &frame, Value *globalObject) {
    if (frame.withObject != nullptr) return nullptr;
    const char *name = identifier->text;
    int32_t nameIndex = nameIndexOf(identifier);
    SlotCache *cache = &identifier->slotCache;
    // The arguments object answers length with a fresh number, which a read at once
    // would hold nowhere.
    if (nameIndex == JS_NAME_LENGTH && frame.arguments != nullptr) return nullptr;
    if (frame.function != nullptr) {
        if (Value *found = lookupVariables(frame, name, nameIndex, cache)) return found;
        if (frame.thisObject != nullptr) return nullptr;
    } else if (frame.thisObject != nullptr && frame.thisObject != globalObject) {
        return nullptr;
    }
    return globalObject != nullptr ? globalObject->cachedRead(nameIndex, cache) : nullptr;
}

}  // namespace

Value *assignName(const char *name, Value *value, int32_t op, EvalFrame &frame, Value *globalObject) {
    return assignKnown(name, NAME_NOT_LOOKED_UP, nullptr, value, op, frame, globalObject);
}

// Literals and names.

Outcome handleConstant(EvalContext &, EvalFrame &frame, SyntaxNode *) {
    int32_t kind = frame.node->kind;
    return finishWith(frame, kind == KIND_NULL ? sharedNull() : sharedBoolean(kind == KIND_TRUE));
}

Outcome handleNumberLiteral(EvalContext &, EvalFrame &frame, SyntaxNode *) {
    return finishWithNew(frame, newNumber(literalNumber(frame.node)));
}

Outcome handleStringLiteral(EvalContext &, EvalFrame &frame, SyntaxNode *) {
    return finishWithNew(frame, newString(frame.node->text));
}

Outcome handleThis(EvalContext &context, EvalFrame &frame, SyntaxNode *) {
    return finishWith(frame, frame.thisObject != nullptr ? frame.thisObject : context.globalObject);
}

Outcome handleIdentifier(EvalContext &context, EvalFrame &frame, SyntaxNode *) {
    if (frame.referenceMode) {
        frame.nameNode = frame.node;
        return finishWithout(frame);
    }
    return finishWith(frame, resolveIdentifier(frame.node, frame, context.globalObject));
}

// Member access: object.name and object[key].

namespace {

// The constructor a wrapper is given: the global String when it is a function. Read
// once for each wrapper, at every member of a string: the name's index is known, so
// it is not looked up again.
FunctionObject *stringConstructorOf(EvalContext &context) {
    Value *constructor = context.globalObject != nullptr
                             ? context.globalObject->getKnownProperty("String", JS_NAME_STRING, nullptr)
                             : nullptr;
    return constructor != nullptr && constructor->isFunction() ? asFunction(constructor) : nullptr;
}

ObjectValue *wrapWith(EvalFrame &frame, FunctionObject *stringConstructor) {
    Value *primitive = frame.operand1;
    // Made bare and then given its constructor: the String constructor's own filling
    // would store a length of 0 that the text's length replaces at once below.
    ObjectValue *wrapper = newObject(nullptr, nullptr);
    if (wrapper == nullptr) return nullptr;
    assignReference(wrapper->constructor, stringConstructor);
    Value *text = primitive->isString() ? primitive : newString(primitive->toText());
    if (text == nullptr) {
        releaseUnheld(wrapper);
        return nullptr;
    }
    wrapper->setInner(text);
    assignReference(frame.operand1, wrapper);  // the primitive lives on as the inner value
    // The wrapper has no slot yet, and the number is made for it: the slot holds the
    // number itself rather than a copy.
    Value *length = newNumber(double(static_cast<StringValue *>(text)->length()));
    if (length != nullptr && wrapper->appendHeld("length", length) == nullptr) releaseUnheld(length);
    return wrapper;
}

}  // namespace

// A string or number read as an object becomes a String object of its text with a
// "length", so numbers get the String methods too. The wrapper replaces operand1.
ObjectValue *wrapPrimitive(EvalContext &context, EvalFrame &frame) {
    return wrapWith(frame, stringConstructorOf(context));
}

namespace {

// In a collection where one element group fills several entries, the entry found at
// a numeric index stands for its own member of the group: the members are counted by
// the entries of the same group before the one found.
Value *memberOfGroup(ObjectValue *collection, Value *group, int32_t foundAt) {
    int32_t earlier = 0;
    int32_t position = 1;
    for (ListLink *link = collection->properties.first(); link != nullptr && position < foundAt;
         link = nextOf(link), ++position)
        if (static_cast<PropertySlot *>(link)->value == group) ++earlier;
    Value *members = group->getProperty("elements");
    if (members == nullptr || !members->isObject()) return group;
    PropertySlot *slot = asObject(members)->propertyAt(earlier);
    return slot != nullptr ? slot->value : sharedNull();
}

// How a member's second child names the member.
enum MemberName : int8_t {
    MEMBER_BY_TEXT     = 0,  // a dot's identifier or a literal index: the node's text
    MEMBER_BY_VARIABLE = 1,  // an identifier index: the key is the variable's value
    MEMBER_COMPUTED    = 2,  // any other index: the key is evaluated first
    MEMBER_NOT_A_NAME  = 3,  // a dot followed by anything but an identifier
};

MemberName memberNameOf(bool isDot, const SyntaxNode *nameChild) {
    int32_t kind = nameChild->kind;
    if (kind == KIND_IDENTIFIER) return isDot ? MEMBER_BY_TEXT : MEMBER_BY_VARIABLE;
    if (isDot) return MEMBER_NOT_A_NAME;
    return isLiteralOperandKind(kind) && hasFact(kind, FACT_KEEPS_TEXT) ? MEMBER_BY_TEXT : MEMBER_COMPUTED;
}

// The names a function answers itself are asked on every member read of a function
// (each Math call): a name that does not start like one costs no strcmp.
bool isText(const char *name, const char *expected) { return name[0] == expected[0] && strcmp(name, expected) == 0; }

inline Value *readByText(ObjectValue *object, SyntaxNode *nameChild) {
    return object->getKnownProperty(nameChild->text, nameIndexOf(nameChild), memberCache(nameChild));
}

// A reference hands on the object (to the frame below) and the name node; the store
// or call it was made for reads or writes the member.
Outcome finishReference(EvalFrame &frame, Value *object, SyntaxNode *nameNode) {
    EvalFrame *below = frameBelow(frame);
    if (below == nullptr) return failAt(frame, FAIL_BAD_SHAPE);
    pushOperand(below, object);
    frame.nameNode = nameNode;
    return finishWithout(frame);
}

// The value of an object's member named by text, the usual member of all: inline where
// it is read. A plain object's cached slot is read without a call: the member read of
// every pass over the same object.
[[gnu::always_inline]] inline Value *readMemberByText(ObjectValue *object, SyntaxNode *nameChild) {
    PropertySlot *slot = object->answeringSlot(memberCache(nameChild));
    Value *found = slot != nullptr ? slot->value : readByText(object, nameChild);
    return found != nullptr ? found : sharedNull();
}

// A reference reads nothing here.
[[gnu::always_inline]] inline Outcome finishObjectMember(EvalFrame &frame, ObjectValue *object,
                                                         SyntaxNode *nameChild) {
    if (frame.referenceMode) return finishReference(frame, object, nameChild);
    return finishWith(frame, readMemberByText(object, nameChild));
}

// Whether the frame is a call whose callee is the member and which has no method
// handed on to it yet.
bool takesMethodOf(const EvalFrame *call, const SyntaxNode *member) {
    return call != nullptr && call->node->kind == KIND_CALL && call->node->firstChild() == member &&
           call->heldValue == nullptr;
}

// The call below when the member is its callee and no method has been handed on to it
// yet, else null.
EvalFrame *callTakingMethod(EvalFrame &frame) {
    EvalFrame *below = frameBelow(frame);
    return takesMethodOf(below, frame.node) ? below : nullptr;
}

// A function's member named by text: its own properties, then its prototype. The
// object it was found in (the own properties when neither has it, which may be none),
// the value in found (null when none has it).
ObjectValue *readFunctionMember(FunctionObject *function, ObjectValue *prototype, SyntaxNode *nameChild,
                                Value *&found) {
    ObjectValue *lookup = function->ownProperties;
    found = lookup != nullptr ? readByText(lookup, nameChild) : nullptr;
    if (found == nullptr && prototype != nullptr && (found = readByText(prototype, nameChild)) != nullptr)
        lookup = prototype;
    return lookup;
}

// The prototype a function's member named by an identifier is read from after its own
// properties (readFunctionMember), when it is read that way: not for the prototype,
// arguments or length, and not for the running call's own function while its
// arguments are there. Null for any other read.
ObjectValue *methodSourceOf(FunctionObject *function, const EvalFrame &frame, SyntaxNode *nameChild) {
    ObjectValue *prototype = function->prototype();
    if (prototype == nullptr || (function == frame.function && frame.arguments != nullptr)) return nullptr;
    const char *name = nameChild->text != nullptr ? nameChild->text : "";
    if (isText(name, "prototype") || isText(name, "arguments") || nameIndexOf(nameChild) == JS_NAME_LENGTH)
        return nullptr;
    return prototype;
}

// A function's member read to choose its object, when the member is a call's callee:
// the call would read the same object by the same name again at once (neither object
// is the host's, and nothing runs in between), so it takes the method read here
// (every Math call). False, and nothing handed on, for any other reference.
bool handOnToCall(EvalFrame &frame, Value *method) {
    EvalFrame *call = callTakingMethod(frame);
    if (call == nullptr) return false;
    assignReference(call->heldValue, method);
    return true;
}

// A string's member named by a dot, when the member is a call's callee and reads one
// of the String methods: the call takes the method read here and runs it on the string
// itself, without a wrapper. Those methods read nothing of their receiver but its
// text, which the string gives as its wrapper would (the String class turns no text
// its own way); any other method, which may keep or hand back its this, gets the
// wrapper. The read is the wrapper's: its own slots hold only "length", and its
// constructor's prototype answers the rest without a host in between, so reading that
// here and again on a wrapper after all changes nothing. False when the member is
// left to the wrapper.
bool handOnStringMethod(EvalFrame &frame, FunctionObject *stringConstructor, SyntaxNode *nameChild) {
    if (!frame.referenceMode || stringConstructor == nullptr || frame.node->kind != KIND_DOT ||
        nameChild == nullptr || nameChild->kind != KIND_IDENTIFIER || callTakingMethod(frame) == nullptr)
        return false;
    ObjectValue *prototype = stringConstructor->prototype();
    if (prototype == nullptr || prototype != engine.classObjectTable[JS_TYPE_STRING]) return false;
    const char *name = nameChild->text != nullptr ? nameChild->text : "";
    if (isText(name, "length")) return false;
    int32_t nameIndex = nameIndexOf(nameChild);
    Value *method = prototype->getKnownProperty(name, nameIndex, nullptr);
    return method != nullptr && method == prototype->getPredefined(nameIndex) && handOnToCall(frame, method);
}

// A function's member named by text (every Math call): its own properties are asked,
// then its prototype, and the first that has the name is the object read and written.
// Without either, a value read fails here; a reference hands on the missing object, and
// the store or call it was made for reports the failure.
[[gnu::noinline]] Outcome finishFunctionMember(EvalFrame &frame, FunctionObject *function, ObjectValue *prototype,
                                               SyntaxNode *nameChild) {
    Value *found = nullptr;
    ObjectValue *lookup = readFunctionMember(function, prototype, nameChild, found);
    if (frame.referenceMode) {
        // The member was read only to choose the object; a read value that nobody
        // holds (a class constant) is let go, unless the call takes it.
        if (found == nullptr || !handOnToCall(frame, found)) releaseUnheld(found);
        return finishReference(frame, lookup, nameChild);
    }
    if (lookup == nullptr) return failAt(frame, FAIL_NOT_AN_OBJECT);
    return finishWith(frame, found != nullptr ? found : sharedNull());
}

// A member named by a variable (object[name]): the variable's value is the key, read
// on the base the object child gave; function is the base when that is a function.
Outcome finishVariableMember(EvalContext &context, EvalFrame &frame, Value *base, FunctionObject *function,
                             SyntaxNode *nameChild) {
    Value *key = resolveIdentifier(nameChild, frame, context.globalObject);

    // A function's members are looked up in its own properties, then its prototype;
    // the first that has the name is the object read and written.
    ObjectValue *lookup = nullptr;
    Value *found = nullptr;
    int32_t foundAt = 0;
    if (function != nullptr) {
        ObjectValue *own = function->ownProperties;
        ObjectValue *prototype = function->prototype();
        if (own != nullptr && (found = own->getByValue(key)) != nullptr) {
            lookup = own;
        } else if (prototype != nullptr && (found = prototype->getByValue(key)) != nullptr) {
            lookup = prototype;
        } else {
            lookup = own;
        }
        foundAt = lastFoundPosition();
    } else {
        lookup = asObject(base);
        if (!frame.referenceMode) {
            found = lookup->getByValue(key);
            foundAt = lastFoundPosition();
        }
    }
    // A read may answer a value made for it (a class constant, a host value) that
    // nobody holds: what is not handed on is let go. Without an object to read, a
    // value read fails here; a reference hands on the missing object as it is, and
    // the key then stands first in the frame below with nothing after it: every store
    // and call by key needs a second operand, so none goes through it.
    if (lookup == nullptr && !frame.referenceMode) {
        releaseUnheld(found);
        if (key != found) releaseUnheld(key);
        return failAt(frame, FAIL_NOT_AN_OBJECT);
    }

    if (frame.referenceMode) {
        // The member was read only to choose between a function's own properties
        // and its prototype; the key is handed on.
        if (found != key) releaseUnheld(found);
        EvalFrame *below = frameBelow(frame);
        if (below == nullptr) return failAt(frame, FAIL_BAD_SHAPE);
        pushOperand(below, lookup);
        return finishWith(frame, key);
    }
    if (found == nullptr) found = sharedNull();
    else if (key->isNumber() && found->isTyped() && found->typeNumber() == JS_TYPE_ELEMENT_GROUP)
        found = memberOfGroup(lookup, found, foundAt);
    if (key != found) releaseUnheld(key);
    return finishWith(frame, found);
}

// A computed index is back: the object in operand1, the key in operand2.
[[gnu::noinline]] Outcome finishComputedMember(EvalFrame &frame) {
    Value *object = frame.operand1;
    Value *key = frame.operand2;
    if (frame.referenceMode) {
        EvalFrame *below = frameBelow(frame);
        if (below == nullptr) return failAt(frame, FAIL_BAD_SHAPE);
        pushOperand(below, object);
        return finishWith(frame, key);
    }
    if (object == nullptr || key == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    Value *found = nullptr;
    if (object->isObject()) {
        found = asObject(object)->getByValue(key);
    } else if (object->isFunction() && key->isNumber() && frame.arguments != nullptr) {
        // A function indexing itself by number reads its arguments: [0] is the first.
        int64_t position = int64_t(key->toInteger()) + 1;
        if (position > INT32_MAX) position = INT32_MAX;
        found = asObject(frame.arguments)->argumentAt(int32_t(position));
    } else {
        return failAt(frame, FAIL_NOT_AN_OBJECT);
    }
    return finishWith(frame, found != nullptr ? found : sharedNull());
}

// Every other member: of a string, a number or a function, named by a variable or
// computed, or not named at all. isObject says what the caller found the value to be.
[[gnu::noinline]] Outcome finishOtherMember(EvalContext &context, EvalFrame &frame, SyntaxNode *nameChild,
                                            bool isObject) {
    Value *value = frame.operand1;
    bool isDot = frame.node->kind == KIND_DOT;
    Value *base = value;
    FunctionObject *functionBase = nullptr;
    ObjectValue *prototype = nullptr;  // functionBase's
    if (isObject) {
        // Read as it is. Asked first: the common case, and no object is also a
        // string, a number or a function.
    } else if (value->isString() || value->isNumber()) {
        // A string's length is its wrapper's own "length", which nothing can hide or
        // change before the read: read without making the wrapper.
        if (isDot && !frame.referenceMode && value->isString() && nameChild != nullptr &&
            nameChild->kind == KIND_IDENTIFIER && nameIndexOf(nameChild) == JS_NAME_LENGTH)
            return finishWithNew(frame, newNumber(double(static_cast<StringValue *>(value)->length())));
        FunctionObject *stringConstructor = stringConstructorOf(context);
        if (value->isString() && handOnStringMethod(frame, stringConstructor, nameChild))
            return finishReference(frame, value, nameChild);
        base = wrapWith(frame, stringConstructor);
        if (base == nullptr) return failAt(frame, FAIL_NOT_MADE);
    } else if (value->isFunction()) {
        FunctionObject *function = asFunction(value);
        prototype = function->prototype();
        // A running function reading members of itself sees its arguments.
        if (function == frame.function && frame.arguments != nullptr) base = frame.arguments;
        else functionBase = function;
        if (isDot && nameChild != nullptr && nameChild->kind == KIND_IDENTIFIER) {
            const char *name = nameChild->text != nullptr ? nameChild->text : "";
            if (prototype != nullptr && isText(name, "prototype")) return finishWith(frame, prototype);
            if (isText(name, "arguments")) return finishWith(frame, function);
            if (nameIndexOf(nameChild) == JS_NAME_LENGTH) {
                size_t passed = frame.arguments != nullptr ? asObject(frame.arguments)->properties.count() : 0;
                return finishWithNew(frame, newNumber(double(passed)));
            }
        }
        if (prototype == nullptr) return failAt(frame, FAIL_NO_MEMBERS);
    } else {
        return failAt(frame, FAIL_NO_MEMBERS);  // booleans, null and undefined have no members
    }

    if (nameChild == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
    MemberName naming = memberNameOf(isDot, nameChild);
    if (naming == MEMBER_BY_TEXT) {
        if (functionBase != nullptr) return finishFunctionMember(frame, functionBase, prototype, nameChild);
        return finishObjectMember(frame, asObject(base), nameChild);
    }
    if (naming == MEMBER_COMPUTED) return descendInto(frame, nameChild, REFERENCE_VALUE);
    if (naming == MEMBER_NOT_A_NAME) return failAt(frame, FAIL_MEMBER_OF_NAME);
    return finishVariableMember(context, frame, base, functionBase, nameChild);
}

// The object child is back with the base in operand1. Apart from handleMember's
// first visit, which then saves no registers; an object's member named by text is
// read here at once.
[[gnu::noinline]] Outcome finishMemberBase(EvalContext &context, EvalFrame &frame, SyntaxNode *objectChild) {
    Value *value = frame.operand1;
    if (value == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    SyntaxNode *nameChild = objectChild->nextSibling();
    bool isObject = value->isObject();
    if (isObject && nameChild != nullptr) {
        MemberName naming = memberNameOf(frame.node->kind == KIND_DOT, nameChild);
        if (naming == MEMBER_BY_TEXT) return finishObjectMember(frame, asObject(value), nameChild);
        if (naming == MEMBER_COMPUTED) return descendInto(frame, nameChild, REFERENCE_VALUE);
    }
    return finishOtherMember(context, frame, nameChild, isObject);
}

}  // namespace

Value *answerTextMember(SyntaxNode *member, Value *base, bool referenceMode, SyntaxNode *&nameChild) {
    // finishMemberBase's questions, in its order, for a base that is there.
    nameChild = member->firstChild()->nextSibling();
    if (nameChild == nullptr || !base->isObject() || memberNameOf(member->kind == KIND_DOT, nameChild) != MEMBER_BY_TEXT)
        return nullptr;
    return referenceMode ? base : readMemberByText(asObject(base), nameChild);
}

bool answerFunctionCallee(SyntaxNode *member, Value *base, EvalFrame &callFrame, SyntaxNode *&nameChild,
                          Value *&object) {
    // finishOtherMember's questions for a function, in its order, where they lead to
    // finishFunctionMember; callTakingMethod's for the frame below.
    nameChild = member->firstChild()->nextSibling();
    if (nameChild == nullptr || member->kind != KIND_DOT || nameChild->kind != KIND_IDENTIFIER || !base->isFunction())
        return false;
    if (!takesMethodOf(&callFrame, member)) return false;
    FunctionObject *function = asFunction(base);
    ObjectValue *prototype = methodSourceOf(function, callFrame, nameChild);
    if (prototype == nullptr) return false;
    Value *found = nullptr;
    object = readFunctionMember(function, prototype, nameChild, found);
    if (found != nullptr) assignReference(callFrame.heldValue, found);
    return true;
}

Outcome handleMember(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *objectChild = frame.node->firstChild();
    if (returned == nullptr) return descendInto(frame, objectChild, REFERENCE_VALUE);
    if (returned != objectChild) return finishComputedMember(frame);
    return finishMemberBase(context, frame, objectChild);
}

// Unary operators. Negation is a subtraction from 0 (handleNumberOperator).

namespace {

struct UnaryRow {
    int32_t kind;
    Value *(*apply)(Value *operand);  // null from a row that gives a value: no memory
    bool givesValue;
};

Value *notOf(Value *operand) { return sharedBoolean(!operand->toBoolean()); }
Value *complementOf(Value *operand) {
    if (operand->isNotANumber()) return operand;
    return newNumber(double(~integerOf(operand->toNumber())));
}
Value *typeOf(Value *operand) { return operand->typeName(); }
Value *nothingOf(Value *) { return nullptr; }

constexpr UnaryRow unaryRows[] = {
    {KIND_BITNOT, complementOf, true},
    {KIND_NOT,    notOf,        true},
    {KIND_TYPEOF, typeOf,       true},
    {KIND_VOID,   nothingOf,    false},
};

}  // namespace

Outcome handleUnary(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    if (returned == nullptr) return descendInto(frame, frame.node->firstChild());
    if (frame.operand1 == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    for (const UnaryRow &row : unaryRows) {
        if (row.kind != frame.node->kind) continue;
        if (!row.givesValue) return finishWithout(frame);
        return finishWithNew(frame, row.apply(frame.operand1));
    }
    return failAt(frame, FAIL_NO_OPERATION);
}

// Arithmetic and bitwise operators: NaN operands pass through, and the kind's
// arithmetic (core/Arithmetic.h) turns the two numbers into a new one, or into a new
// NaN where it gives no number (a zero divisor).

namespace {

// Each value operator's arithmetic by kind, from the kind table: one index on the way
// to the operation. A prefix operator (negation) computes from 0 and its operand.
struct NumberOperation {
    Arithmetic arithmetic = ARITH_NONE;
    bool fromZero = false;
};

constexpr std::array<NumberOperation, KIND_TABLE_SIZE> buildNumberOperations() {
    std::array<NumberOperation, KIND_TABLE_SIZE> table{};
    for (const KindRow &row : kindRows)
        table[size_t(row.kind)] = {row.arithmetic, row.fixity == FIX_PREFIX};
    return table;
}
constexpr auto numberOperations = buildNumberOperations();

// Room a long join keeps after its text when the next `+` appends to it (a short one
// keeps what its own buffer has): enough for the short pieces that chains of `+`
// mostly add; a longer piece is joined as before.
constexpr uint32_t JOIN_ROOM = 32;

// Whether the operator's value is the left operand of a `+` around it, which then
// appends to it if it is a text.
bool isLeftOfAddition(const SyntaxNode *node) {
    const SyntaxNode *parent = node->parentNode();
    return parent != nullptr && parent->kind == KIND_PLUS && parent->firstChild() == node;
}

// A string and a non-string are joined with the non-string's text on its side. A text
// on the left that only this frame holds is nobody else's to see change, so the right
// text goes into the room it has: `s = s + a + b` then copies s once, not twice.
Value *concatenation(EvalFrame &frame, Value *left, Value *right) {
    if (!left->isString()) return newTextThenString(left->toText(), static_cast<StringValue *>(right));
    StringValue *text = static_cast<StringValue *>(left);
    if (text->count == 1 && text->appendWithinRoom(right)) return text;
    if (isLeftOfAddition(frame.node)) return joinWithRoom(text, right, JOIN_ROOM);
    if (right->isString()) return joinStrings(text, static_cast<StringValue *>(right));
    return newStringThenText(text, right->toText());
}

// Operands that are not both numbers: a text joins, a NaN passes through, and
// anything else computes with its toNumber. Out of the way of the number path.
[[gnu::noinline]] Outcome finishMixedOperands(EvalFrame &frame, Arithmetic arithmetic, Value *left, Value *right) {
    // Before the NaN checks: a string plus NaN is the string followed by "NaN". An
    // addition with a text on either side joins the texts.
    if (arithmetic == ARITH_ADD && (left->isString() || right->isString()))
        return finishWithNew(frame, concatenation(frame, left, right));
    if (left->isNotANumber()) return finishWith(frame, left);
    if (right->isNotANumber()) return finishWith(frame, right);
    double result;
    if (!computeArithmetic(arithmetic, left->toNumber(), right->toNumber(), result))
        return finishWithNew(frame, newNaN());
    return finishWithNew(frame, newNumber(result));
}

// Both operands are back. Kept apart from the visits that only descend, so that
// those save no registers.
[[gnu::noinline]] Outcome finishNumberOperator(EvalFrame &frame, Arithmetic arithmetic) {
    Value *left = frame.operand1;
    Value *right = frame.operand2;
    if (left == nullptr || right == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    if (!left->isNumber() || !right->isNumber()) return finishMixedOperands(frame, arithmetic, left, right);
    NumberValue *x = static_cast<NumberValue *>(left);
    NumberValue *y = static_cast<NumberValue *>(right);
    if (x->notANumber) return finishWith(frame, x);
    if (y->notANumber) return finishWith(frame, y);
    double result;
    if (!computeArithmetic(arithmetic, x->value, y->value, result)) return finishWithNew(frame, newNaN());
    // An operand cell whose only count is this frame's takes the result: nobody else
    // can see it change, and the value below counts it before this frame lets go.
    if (x->count == 1) {
        x->value = result;
        return finishWith(frame, x);
    }
    if (y->count == 1) {
        y->value = result;
        return finishWith(frame, y);
    }
    return finishWithNew(frame, newNumber(result));
}

}  // namespace

Outcome handleNumberOperator(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    int32_t kind = frame.node->kind;
    if (returned == nullptr) {
        if (kind < 0 || kind >= KIND_TABLE_SIZE) return failAt(frame, FAIL_NO_OPERATION);
        const NumberOperation &operation = numberOperations[size_t(kind)];
        if (operation.arithmetic == ARITH_NONE) return failAt(frame, FAIL_NO_OPERATION);
        if (operation.fromZero) pushOperand(&frame, engine.shared[SHARED_ZERO]);
        return descendInto(frame, frame.node->firstChild());
    }
    if (returned->parentNode() == frame.node)
        if (SyntaxNode *next = returned->nextSibling()) return descendInto(frame, next);
    // The first visit checked the kind, and a frame's node stays the same.
    return finishNumberOperator(frame, numberOperations[size_t(kind)].arithmetic);
}

// Logical operators: always a boolean, never an operand.

namespace {

struct LogicalRow {
    int32_t kind;
    bool decidedBy;  // a left side of this truth is the answer; the right is not evaluated
};

constexpr LogicalRow logicalRows[] = {
    {KIND_AND, false},
    {KIND_OR,  true},
};

}  // namespace

Outcome handleLogical(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *left = frame.node->firstChild();
    if (returned == nullptr) return descendInto(frame, left);
    if (returned != left) {
        if (frame.operand1 == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
        return finishWith(frame, sharedBoolean(frame.operand1->toBoolean()));
    }
    SyntaxNode *right = left->nextSibling();
    if (frame.operand1 == nullptr || right == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    for (const LogicalRow &row : logicalRows) {
        if (row.kind != frame.node->kind) continue;
        if (frame.operand1->toBoolean() == row.decidedBy) return finishWith(frame, sharedBoolean(row.decidedBy));
        clearFrame(&frame, false);
        return descendInto(frame, right);
    }
    return failAt(frame, FAIL_NO_OPERATION);
}

// Comparisons: always a boolean.

namespace {

struct ComparisonRow {
    int32_t kind;
    int32_t mirrored;  // the same test with the operands swapped
    OrderOutcomes outcomes;
    bool ordering;     // false for two objects, which are only equal or not
    bool whenNaN;      // NaN equals nothing, not even itself
};

constexpr ComparisonRow comparisonRows[] = {
    {KIND_NE, KIND_NE, {true,  false, true},  false, true},
    {KIND_EQ, KIND_EQ, {false, true,  false}, false, false},
    {KIND_LT, KIND_GT, {true,  false, false}, true,  false},
    {KIND_LE, KIND_GE, {true,  true,  false}, true,  false},
    {KIND_GT, KIND_LT, {false, false, true},  true,  false},
    {KIND_GE, KIND_LE, {false, true,  true},  true,  false},
};

// Each comparison kind's row, by kind: 0 for no row, else the row's place plus 1.
constexpr std::array<uint8_t, KIND_TABLE_SIZE> buildComparisonIndex() {
    std::array<uint8_t, KIND_TABLE_SIZE> index{};
    for (size_t i = 0; i < std::size(comparisonRows); ++i) index[size_t(comparisonRows[i].kind)] = uint8_t(i + 1);
    return index;
}
constexpr auto comparisonIndex = buildComparisonIndex();

const ComparisonRow *comparisonRow(int32_t kind) {
    if (kind < 0 || kind >= KIND_TABLE_SIZE || comparisonIndex[size_t(kind)] == 0) return nullptr;
    return &comparisonRows[comparisonIndex[size_t(kind)] - 1];
}

bool accepts(const ComparisonRow &row, int32_t order) { return row.outcomes.holdsFor(order); }

// Both operands are back; apart from the visits that descend, as for number operators.
[[gnu::noinline]] Outcome finishComparison(EvalFrame &frame, const ComparisonRow *row) {
    Value *left = frame.operand1;
    Value *right = frame.operand2;
    if (left == nullptr || right == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    if (left->isNumber() && right->isNumber()) {
        // What the general path below comes to for two numbers, without its calls.
        NumberValue *x = static_cast<NumberValue *>(left);
        NumberValue *y = static_cast<NumberValue *>(right);
        if (x->notANumber || y->notANumber) return finishWith(frame, sharedBoolean(row->whenNaN));
        return finishWith(frame, sharedBoolean(accepts(*row, numberOrder(x->value, y->value))));
    }
    if (left->isNotANumber() || right->isNotANumber()) return finishWith(frame, sharedBoolean(row->whenNaN));
    if (left->isObject() && right->isObject()) {
        bool answer = !row->ordering && accepts(*row, left == right ? 0 : 1);
        return finishWith(frame, sharedBoolean(answer));
    }
    // A number always does the comparing: with the number on the right only, the
    // operands swap and the test is mirrored.
    if (!left->isNumber() && right->isNumber()) {
        Value *swapped = left;
        left = right;
        right = swapped;
        row = comparisonRow(row->mirrored);
    }
    // compare answers 1 for unordered pairs: null == undefined is false.
    return finishWith(frame, sharedBoolean(accepts(*row, left->compare(right))));
}

}  // namespace

Outcome handleComparison(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    const ComparisonRow *row = comparisonRow(frame.node->kind);
    if (row == nullptr) return failAt(frame, FAIL_NO_OPERATION);
    if (returned == nullptr) return descendInto(frame, frame.node->firstChild());
    if (returned->parentNode() == frame.node)
        if (SyntaxNode *next = returned->nextSibling()) return descendInto(frame, next);
    return finishComparison(frame, row);
}

// Operators of numbers evaluated at once: the subtree of a number operator or a
// comparison over number literals, names, number operators and calls of number
// functions (Math.sqrt(x), Math.max(a, b)), whose names read without effect
// (resolveWithoutEffect) and whose values are all numbers, gives what its frames
// would give, and the walk through them does nothing else a host or a script could
// see: such a call's member read and its built-in only compute (numberFunctionOf), and
// the arguments object its frames would fill is seen by nobody while it runs. So where all its pushes fit the slice, the loop counts them and
// takes its value from here; anything else met on the way (a value that is no number,
// a NaN, an operation without a number, a name read that could have an effect, such as
// one whose slot no read has cached yet) leaves it to its frames that time, and a node
// left to them a few times stays with them.

namespace {

// The most pushes and the deepest chain of frames taken: the walk keeps at most one
// number per push on its stack.
constexpr int32_t AT_ONCE_SIZE_LIMIT = 64;
constexpr int32_t AT_ONCE_DEPTH_LIMIT = 12;
static_assert(AT_ONCE_DEPTH_LIMIT + 1 <= 15, "a depth with an argument list's frame is kept in four bits");

// A call of a name's member with one argument or two (Math.sqrt(x), Math.max(a, b)),
// not under new: the walk computes it when, at run time, the name's object answers a
// number function of that many arguments for the member.
bool isNumberCall(const SyntaxNode *call) {
    const SyntaxNode *parent = call->parentNode();
    if (parent != nullptr && parent->kind == KIND_NEW) return false;
    const SyntaxNode *callee = call->firstChild();
    if (callee == nullptr || callee->kind != KIND_DOT || childrenUpTo(call, 3) != 2) return false;
    const SyntaxNode *object = callee->firstChild();
    if (object == nullptr || object->kind != KIND_IDENTIFIER) return false;
    const SyntaxNode *name = object->nextSibling();
    if (name == nullptr || name->kind != KIND_IDENTIFIER || name->nextSibling() != nullptr) return false;
    size_t arguments = childrenUpTo(callee->nextSibling(), 3);
    return arguments == 1 || arguments == 2;
}

SyntaxNode *firstArgumentOf(const SyntaxNode *call) { return call->firstChild()->nextSibling()->firstChild(); }

// Whether the node is an operator the walk computes: a number operator with exactly the
// children its frame uses, a complement of one, a call of a number function, or (at
// the root only) a comparison of two.
bool computesAtOnce(const SyntaxNode *node, bool isRoot) {
    int32_t kind = node->kind;
    if (kind < 0 || kind >= KIND_TABLE_SIZE) return false;
    if (kind == KIND_CALL) return isNumberCall(node);
    NodeHandler handler = handlerTable[size_t(kind)];
    size_t children = childrenUpTo(node, 3);
    if (handler == handleComparison) return isRoot && children == 2;
    if (kind == KIND_BITNOT) return children == 1;
    if (handler != handleNumberOperator || numberOperations[size_t(kind)].arithmetic == ARITH_NONE) return false;
    return children == (numberOperations[size_t(kind)].fromZero ? 1u : 2u);
}

// Values an argument list evaluated at once may hold: each argument a leaf that reads
// without effect or an operator of numbers.
bool isArgumentLeafKind(int32_t kind) {
    return kind == KIND_IDENTIFIER || isNumberLiteralKind(kind) || kind == KIND_STRING || kind == KIND_NULL ||
           kind == KIND_TRUE || kind == KIND_FALSE || kind == KIND_THIS;
}

void shapeAtOnce(SyntaxNode *root);

// The pushes of a value valueAtOnce may give (a leaf that reads without effect, or an
// operator of numbers) and the frames its walk would have open; false for any other.
bool shapeOfValue(SyntaxNode *value, int32_t &size, int32_t &depth) {
    if (isArgumentLeafKind(value->kind)) {
        size = 1;
        depth = 0;
        return true;
    }
    // A call by name runs at once only where the loop would push it (callAtOnce).
    if (value->kind == KIND_CALL && !isNumberCall(value)) return false;
    if (value->atOnceSize == AT_ONCE_UNKNOWN) shapeAtOnce(value);
    if (value->atOnceSize == AT_ONCE_NEVER) return false;
    size = value->atOnceSize;
    depth = value->atOnceDepth;
    return true;
}

void keepShape(SyntaxNode *node, int32_t size, int32_t depth) {
    node->atOnceSize = uint8_t(size);
    node->atOnceDepth = uint8_t(depth) & 15u;
}

// A node of one push whose frame is open while its value (if any) is made: a return,
// an if with its condition, a store into a name.
void shapeOverValue(SyntaxNode *node, SyntaxNode *value) {
    int32_t size = 0;
    int32_t depth = 0;
    if (value == nullptr || shapeOfValue(value, size, depth)) keepShape(node, 1 + size, 1 + depth);
}

// An argument list: its own push, and each argument's. Its frame is open while each
// argument runs.
void shapeArgumentsAtOnce(SyntaxNode *list) {
    int32_t size = 1;
    int32_t deepest = 1;
    int32_t count = 0;
    for (SyntaxNode *argument = list->firstChild(); argument != nullptr; argument = argument->nextSibling()) {
        int32_t argumentSize = 0;
        int32_t depth = 0;
        if (++count > AT_ONCE_ARGUMENT_LIMIT || !shapeOfValue(argument, argumentSize, depth)) return;
        size += argumentSize;
        deepest = 1 + depth > deepest ? 1 + depth : deepest;
    }
    if (size <= 2 * AT_ONCE_SIZE_LIMIT) keepShape(list, size, deepest);
}

// A return of nothing, of a leaf or of an operator of numbers.
void shapeReturnAtOnce(SyntaxNode *statement) {
    SyntaxNode *value = statement->firstChild();
    if (value == nullptr || value->nextSibling() == nullptr) shapeOverValue(statement, value);
}

// An if whose condition is a leaf or an operator of numbers; its branch is sized when
// it is chosen.
void shapeIfAtOnce(SyntaxNode *statement) {
    SyntaxNode *condition = statement->firstChild();
    SyntaxNode *branch = condition != nullptr ? condition->nextSibling() : nullptr;
    if (branch == nullptr) return;
    SyntaxNode *elseNode = branch->nextSibling();
    if (elseNode != nullptr && (elseNode->kind != KIND_ELSE || elseNode->nextSibling() != nullptr)) return;
    shapeOverValue(statement, condition);
}

// A store into a name (x = v, x += v, x++) of a leaf or an operator of numbers, the name
// being no push of its own.
void shapeAssignmentAtOnce(SyntaxNode *assignment) {
    SyntaxNode *target = assignment->firstChild();
    if (target == nullptr || target->kind != KIND_IDENTIFIER) return;
    SyntaxNode *value = target->nextSibling();
    if (hasFact(assignment->kind, FACT_STEP) ? value != nullptr : value == nullptr || value->nextSibling() != nullptr)
        return;
    shapeOverValue(assignment, value);
}

// A call by name, not under new, of an argument list of leaves and operators: its own
// push and its list's, and the frames open while the list runs; its body is sized
// when the callee is known (bodyShapeAtOnce).
void shapeNamedCallAtOnce(SyntaxNode *call) {
    SyntaxNode *parent = call->parentNode();
    SyntaxNode *callee = call->firstChild();
    if ((parent != nullptr && parent->kind == KIND_NEW) || callee == nullptr || callee->kind != KIND_IDENTIFIER)
        return;
    SyntaxNode *list = callee->nextSibling();
    int32_t depth = 0;
    int32_t size = list != nullptr && list->nextSibling() == nullptr ? atOnceShape(list, depth) : 0;
    if (size > 0) keepShape(call, 1 + size, 1 + depth);
}

// Asked once per node: walks the subtree in order, without recursion.
[[gnu::noinline, gnu::cold]] void shapeAtOnce(SyntaxNode *root) {
    root->atOnceSize = AT_ONCE_NEVER;
    if (root->kind >= 0 && root->kind < KIND_TABLE_SIZE && handlerTable[size_t(root->kind)] == handleAssignment) {
        shapeAssignmentAtOnce(root);
        return;
    }
    if (root->kind == KIND_RETURN) {
        shapeReturnAtOnce(root);
        return;
    }
    if (root->kind == KIND_IF) {
        shapeIfAtOnce(root);
        return;
    }
    SyntaxNode *parent = root->parentNode();
    if (root->kind == KIND_COMMA && parent != nullptr && parent->kind == KIND_CALL) {
        if (parent->firstChild() != nullptr && parent->firstChild()->nextSibling() == root)
            shapeArgumentsAtOnce(root);
        return;
    }
    if (root->kind == KIND_CALL && !isNumberCall(root)) {
        shapeNamedCallAtOnce(root);
        return;
    }
    if (!computesAtOnce(root, true)) return;
    int32_t size = 0;
    int32_t depth = 1;
    int32_t deepest = 1;
    SyntaxNode *node = root;
    for (;;) {
        if (++size > AT_ONCE_SIZE_LIMIT) return;
        bool leaf = node->kind == KIND_IDENTIFIER || isNumberLiteralKind(node->kind);
        if (!leaf) {
            if (node != root && !computesAtOnce(node, false)) return;
            if (node != root && ++depth > AT_ONCE_DEPTH_LIMIT) return;
            if (node->kind == KIND_CALL) {
                // The callee, its object, the argument list and the body are a push
                // each; the list's frame is open while the arguments run.
                root->atOnceCalls = true;
                size += 4;
                if (++depth > AT_ONCE_DEPTH_LIMIT) return;
                deepest = depth > deepest ? depth : deepest;
                node = firstArgumentOf(node);
                continue;
            }
            deepest = depth > deepest ? depth : deepest;
            node = node->firstChild();
            continue;
        }
        // Up to the first node with a sibling still to walk; from a call's last
        // argument, up through its list to the call.
        while (node != root && node->nextSibling() == nullptr) {
            node = node->parentNode();
            if (node->kind == KIND_COMMA) {
                node = node->parentNode();
                --depth;
            }
            if (node != root) --depth;
        }
        if (node == root) break;
        node = node->nextSibling();
    }
    keepShape(root, size, deepest);
}

// The value of a parameter a called body reads, or null for a name of none.
inline Value *parameterValue(const CallParameters &parameters, const char *name) {
    int32_t index = parameterIndex(parameters, name);
    return index >= 0 ? parameters.values[index] : nullptr;
}

// A name read at once: in the frame's scopes, or in a called body's parameters.
inline Value *nameAtOnce(SyntaxNode *identifier, EvalFrame &frame, Value *globalObject,
                         const CallParameters *parameters) {
    if (parameters != nullptr) return parameterValue(*parameters, identifier->text);
    return resolveWithoutEffect(identifier, frame, globalObject);
}

// The number a leaf of such a subtree gives, false when it gives none: in a called
// body (inBody), a parameter's.
template <bool inBody>
inline bool leafNumber(SyntaxNode *leaf, EvalFrame &frame, Value *globalObject, const CallParameters *parameters,
                       double &number) {
    if (leaf->kind != KIND_IDENTIFIER) {
        number = literalNumber(leaf);
        return true;
    }
    Value *value = nameAtOnce(leaf, frame, globalObject, inBody ? parameters : nullptr);
    if (value == nullptr || !value->isNumber() || static_cast<NumberValue *>(value)->notANumber) return false;
    number = static_cast<NumberValue *>(value)->value;
    return true;
}

// A call of a number function whose arguments are the top of the stack, their value put
// in their place; false when the call is left to its frames: its name does not read at
// once, its member is read as no function's method is (answerFunctionCallee), the
// method is no number function of that many arguments, or its body would pass the call
// depth limit. The method is read as the call's frames read it, and the call they
// would make only computes.
bool numberCallAtOnce(SyntaxNode *call, EvalFrame &frame, Value *globalObject, double *stack, int32_t &height) {
    if (frame.callDepth >= engine.limits.callDepth) return false;
    SyntaxNode *objectLeaf = call->firstChild()->firstChild();
    SyntaxNode *nameChild = objectLeaf->nextSibling();
    Value *base = resolveWithoutEffect(objectLeaf, frame, globalObject);
    if (base == nullptr || !base->isFunction()) return false;
    FunctionObject *owner = asFunction(base);
    ObjectValue *prototype = methodSourceOf(owner, frame, nameChild);
    if (prototype == nullptr) return false;
    Value *method = nullptr;
    readFunctionMember(owner, prototype, nameChild, method);
    Value *callee = method != nullptr ? method->callable() : nullptr;
    const NumberFunction *function =
        callee != nullptr ? interpreterHooks.numberFunctionOf(asFunction(callee)->methodCode) : nullptr;
    int32_t arity = firstArgumentOf(call)->nextSibling() == nullptr ? 1 : 2;
    if (function == nullptr || function->arity != arity) {
        releaseUnheld(method);  // a class constant that nobody holds
        return false;
    }
    if (arity == 1) {
        stack[height - 1] = function->one(stack[height - 1]);
    } else {
        stack[height - 2] = function->two(stack[height - 2], stack[height - 1]);
        --height;
    }
    return true;
}

}  // namespace

bool numberStepOf(const SyntaxNode *node, NumberStep &step) {
    if (node->kind == KIND_CALL || !computesAtOnce(node, true)) return false;
    if (const ComparisonRow *row = comparisonRow(node->kind)) {
        step.form = NumberStep::COMPARISON;
        step.outcomes = row->outcomes;
    } else if (node->kind == KIND_BITNOT) {
        step.form = NumberStep::COMPLEMENT;
    } else {
        step.form = NumberStep::ARITHMETIC;
        step.arithmetic = numberOperations[size_t(node->kind)].arithmetic;
        step.fromZero = numberOperations[size_t(node->kind)].fromZero;
    }
    return true;
}

// A node left to its frames this many times stays with them.
constexpr int32_t AT_ONCE_MISS_LIMIT = 4;

Value *missAtOnce(SyntaxNode *node) {
    if (++node->atOnceMisses >= AT_ONCE_MISS_LIMIT) node->atOnceSize = AT_ONCE_NEVER;
    return nullptr;
}

int32_t atOnceShape(SyntaxNode *node, int32_t &depth) {
    if (node->atOnceSize == AT_ONCE_UNKNOWN) shapeAtOnce(node);
    depth = node->atOnceDepth;
    return node->atOnceSize == AT_ONCE_NEVER ? 0 : node->atOnceSize;
}

namespace {

// A walk that meets what it does not compute: a miss of the node, except in a called
// body, whose call counts how its runs went (noteCallAtOnce).
template <bool inBody>
inline Value *walkMissed(SyntaxNode *root) {
    return inBody ? nullptr : missAtOnce(root);
}

// evaluateAtOnce, with each name read in the frame's scopes or (inBody) in a called
// body's parameters, for a subtree with calls or without (a walk that need not look
// for them).
template <bool inBody, bool withCalls>
Value *walkAtOnce(SyntaxNode *root, EvalFrame &frame, Value *globalObject, const CallParameters *parameters) {
    // The usual shape, an operator of two leaves (n - 1, i < end), without the walk.
    if (root->atOnceSize == 3 && root->atOnceDepth == 1) {
        SyntaxNode *left = root->firstChild();
        double x, y;
        if (!leafNumber<inBody>(left, frame, globalObject, parameters, x) ||
            !leafNumber<inBody>(left->nextSibling(), frame, globalObject, parameters, y))
            return walkMissed<inBody>(root);
        if (const ComparisonRow *row = comparisonRow(root->kind)) return sharedBoolean(accepts(*row, numberOrder(x, y)));
        double result;
        if (!computeArithmetic(numberOperations[size_t(root->kind)].arithmetic, x, y, result)) return walkMissed<inBody>(root);
        return newNumber(result);
    }
    double stack[AT_ONCE_SIZE_LIMIT];
    int32_t height = 0;
    SyntaxNode *node = root;
    for (;;) {
        // Down the first children (a call's first argument) to a leaf, then up through
        // every operator whose children are done, to the next sibling to walk.
        while (node->kind != KIND_IDENTIFIER && !isNumberLiteralKind(node->kind))
            node = withCalls && node->kind == KIND_CALL ? firstArgumentOf(node) : node->firstChild();
        if (!leafNumber<inBody>(node, frame, globalObject, parameters, stack[height])) break;
        ++height;
        while (node->nextSibling() == nullptr) {
            node = node->parentNode();
            int32_t kind = node->kind;
            if (withCalls && kind == KIND_COMMA) {
                // A call's last argument is done.
                node = node->parentNode();
                if (!numberCallAtOnce(node, frame, globalObject, stack, height)) return walkMissed<inBody>(root);
                if (node == root) return newNumber(stack[0]);
                continue;
            }
            // A comparison is only ever the root, and the root is never walked past.
            if (const ComparisonRow *row = comparisonRow(kind))
                return sharedBoolean(accepts(*row, numberOrder(stack[0], stack[1])));
            if (kind == KIND_BITNOT) {
                // complementOf for a number that is no NaN.
                stack[height - 1] = double(~integerOf(stack[height - 1]));
                if (node == root) return newNumber(stack[0]);
                continue;
            }
            const NumberOperation &operation = numberOperations[size_t(kind)];
            double right = stack[--height];
            double left = operation.fromZero ? 0.0 : stack[--height];
            if (!computeArithmetic(operation.arithmetic, left, right, stack[height])) return walkMissed<inBody>(root);
            ++height;
            if (node == root) return newNumber(stack[0]);
        }
        node = node->nextSibling();
    }
    return walkMissed<inBody>(root);
}

}  // namespace

Value *evaluateAtOnce(SyntaxNode *root, EvalFrame &frame, Value *globalObject, const CallParameters *parameters) {
    if (parameters == nullptr)
        return root->atOnceCalls ? walkAtOnce<false, true>(root, frame, globalObject, nullptr)
                                 : walkAtOnce<false, false>(root, frame, globalObject, nullptr);
    // In a called body, Math is no parameter (bodyShapeAtOnce takes no call).
    if (root->atOnceCalls) return nullptr;
    return walkAtOnce<true, false>(root, frame, globalObject, parameters);
}

Value *valueAtOnce(SyntaxNode *argument, EvalFrame &frame, Value *globalObject, const CallParameters *parameters) {
    switch (argument->kind) {
    case KIND_IDENTIFIER: return nameAtOnce(argument, frame, globalObject, parameters);
    case KIND_STRING: return newString(argument->text);
    case KIND_NULL: return sharedNull();
    case KIND_TRUE: return sharedBoolean(true);
    case KIND_FALSE: return sharedBoolean(false);
    case KIND_THIS:
        if (parameters != nullptr) return nullptr;  // a called body's this is the call's
        return frame.thisObject != nullptr ? frame.thisObject : globalObject;
    default:
        if (isNumberLiteralKind(argument->kind)) return newNumber(literalNumber(argument));
        // An operator, shaped by the node that holds it.
        return argument->atOnceSize > AT_ONCE_NEVER ? evaluateAtOnce(argument, frame, globalObject, parameters)
                                                    : nullptr;
    }
}

int32_t argumentsAtOnce(SyntaxNode *list, EvalFrame &frame, Value *globalObject, Value **values) {
    int32_t count = 0;
    for (SyntaxNode *argument = list->firstChild(); argument != nullptr; argument = argument->nextSibling()) {
        values[count] = nullptr;
        assignReference(values[count], valueAtOnce(argument, frame, globalObject));
        if (values[count] == nullptr) {
            while (count > 0) assignReference(values[--count], nullptr);
            missAtOnce(list);
            return -1;
        }
        ++count;
    }
    return count;
}

// Calls run at once: where the loop would push the frame of a call by name, the
// callee a script function, the arguments made at once and the body's leading
// statements ifs and returns of values made at once, the call gives what its frames
// would (callAtOnce in EvalContext.cpp). Its body reads nothing but its parameters:
// not this, not another name (which its frames would look for in the call's this and
// in the function's window), not a call. Whether the body reaches a return that way
// is known only as it runs: a recursion's calls run at once where they end it, and
// the others go on in their frames from their bound arguments.

namespace {

// A parameter read by name in the arguments object answers its own slot: a name that
// the object does not answer itself, and that no other parameter has.
bool isPlainParameter(SyntaxNode *parameter, const CallParameters &before) {
    return !argumentsObjectAnswers(parameter) && parameterIndex(before, parameter->text) < 0;
}

}  // namespace

bool argumentsObjectAnswers(SyntaxNode *identifier) {
    const char *name = identifier->text;
    if (name == nullptr || name[0] == '\0' || isAsciiDigit(name[0])) return true;
    int32_t nameIndex = nameIndexOf(identifier);
    return nameIndex == JS_NAME_LENGTH || (nameIndex >= 0 && predefinedMethod(arrayMethodRows, nameIndex) != nullptr);
}

static_assert(PLAIN_PARAMETER_LIMIT >= AT_ONCE_ARGUMENT_LIMIT, "a function keeps too few parameter texts");
bool plainParameters(FunctionObject *function, CallParameters &parameters) {
    if (function->parametersPlain < 0) {
        SyntaxNode *nodes[AT_ONCE_ARGUMENT_LIMIT];
        int32_t count = function->parameterNodes(nodes, AT_ONCE_ARGUMENT_LIMIT);
        function->parametersPlain = 0;
        parameters.names = function->plainTexts;
        for (parameters.count = 0; parameters.count < count; ++parameters.count) {
            if (!isPlainParameter(nodes[parameters.count], parameters)) return false;
            function->plainTexts[parameters.count] = nodes[parameters.count]->text;
        }
        if (count < 0) return false;
        function->plainCount = int8_t(count);
        function->parametersPlain = 1;
    }
    parameters.names = function->plainTexts;
    parameters.count = function->plainCount;
    return function->parametersPlain == 1;
}

namespace {

// One of the statements a body run at once may run: an if already shaped whose
// branches are none or returns already shaped, or a return already shaped. Its most
// pushes and the frames it would have open at most.
bool statementShapeAtOnce(SyntaxNode *statement, int32_t &size, int32_t &depth) {
    int32_t statementDepth = 0;
    int32_t statementSize = atOnceShape(statement, statementDepth);
    if (statementSize == 0) return false;
    size = statementSize;
    depth = statementDepth;
    if (statement->kind == KIND_RETURN) return true;
    if (statement->kind != KIND_IF) return false;
    SyntaxNode *branch = statement->firstChild()->nextSibling();
    SyntaxNode *elseNode = branch->nextSibling();
    int32_t most = 0;
    for (SyntaxNode *taken : {branch, elseNode != nullptr ? elseNode->firstChild() : nullptr}) {
        if (taken == nullptr) continue;
        int32_t returnDepth = 0;
        int32_t returnSize = taken->kind == KIND_RETURN ? atOnceShape(taken, returnDepth) : 0;
        if (returnSize == 0) return false;
        most = returnSize > most ? returnSize : most;
        depth = 1 + returnDepth > depth ? 1 + returnDepth : depth;
    }
    size += most;
    return true;
}

}  // namespace

SyntaxNode *plainBodyOf(FunctionObject *function, CallParameters &parameters) {
    SyntaxNode *body = function->methodCode == 0 ? function->body() : nullptr;
    if (body == nullptr || function->needsLocals(body) || !plainParameters(function, parameters)) return nullptr;
    return body;
}

FunctionObject *calleeAtOnce(SyntaxNode *call, EvalFrame &frame, Value *globalObject, CallParameters &parameters) {
    SyntaxNode *callee = call->firstChild();
    Value *value = resolveWithoutEffect(callee, frame, globalObject);
    FunctionObject *function = value != nullptr && value->isFunction() ? asFunction(value) : nullptr;
    SyntaxNode *body = function != nullptr ? plainBodyOf(function, parameters) : nullptr;
    int32_t depth = 0;
    if (body == nullptr || size_t(parameters.count) != childrenUpTo(callee->nextSibling(), AT_ONCE_ARGUMENT_LIMIT + 1) ||
        bodyShapeAtOnce(body, parameters, depth) == 0) {
        // Not knowing the callee yet is no answer: its name is read in the call's frame.
        // A callee of any other kind leaves the call to its frames for good, so that
        // the call's marks count how its runs went (triesCallAtOnce).
        if (value != nullptr) call->atOnceSize = AT_ONCE_NEVER;
        return nullptr;
    }
    return function;
}

// How a call's runs at once have gone, kept in its marks: each run whose body went
// past its leading statements adds one, each that ran to a return takes four. A run
// that goes past made the values of the statements it ran, which the frames then make
// again, for about a quarter of what one that ends saves; so a call whose body mostly
// goes past them (a guard that seldom holds, a recursion deep down) reaches the top
// and is tried one time in eight.
namespace {
constexpr uint8_t CALL_MISSES_TOP = 7;  // the marks' three bits
constexpr uint8_t CALL_RUN_CREDIT = 4;
uint32_t callTries = 0;
}  // namespace

bool triesCallAtOnce(const SyntaxNode *call) {
    return call->atOnceMisses < CALL_MISSES_TOP || (++callTries & 7u) == 0;
}

void noteCallAtOnce(SyntaxNode *call, bool ran) {
    uint8_t misses = call->atOnceMisses;
    if (ran)
        call->atOnceMisses = misses > CALL_RUN_CREDIT ? misses - CALL_RUN_CREDIT : 0;
    else if (misses < CALL_MISSES_TOP)
        call->atOnceMisses = misses + 1;
}

namespace {

// Whether every name the statement reads is a parameter's, with no this and no call
// in it: walked in order, without recursion.
bool readsOnlyParameters(SyntaxNode *statement, const CallParameters &parameters) {
    for (SyntaxNode *node = statement; node != nullptr; node = nextInSubtree(node, statement)) {
        if (node->kind == KIND_CALL || node->kind == KIND_THIS) return false;
        if (node->kind == KIND_IDENTIFIER && parameterIndex(parameters, node->text) < 0) return false;
    }
    return true;
}

// The most leading statements a body keeps the number of, in its three bits.
constexpr int32_t LEADING_STATEMENT_LIMIT = 7;

[[gnu::noinline, gnu::cold]] void shapeBodyAtOnce(SyntaxNode *body, const CallParameters &parameters) {
    body->atOnceSize = AT_ONCE_NEVER;
    int32_t size = 1;
    int32_t deepest = 1;
    int32_t leading = 0;
    for (SyntaxNode *statement = body->firstChild(); statement != nullptr && leading < LEADING_STATEMENT_LIMIT;
         statement = statement->nextSibling(), ++leading) {
        int32_t statementSize = 0;
        int32_t statementDepth = 0;
        if (!statementShapeAtOnce(statement, statementSize, statementDepth) ||
            !readsOnlyParameters(statement, parameters))
            break;
        size += statementSize;
        deepest = 1 + statementDepth > deepest ? 1 + statementDepth : deepest;
        if (size > 2 * AT_ONCE_SIZE_LIMIT) return;
    }
    if (leading == 0) return;
    keepShape(body, size, deepest);
    body->atOnceMisses = uint8_t(leading);
}

}  // namespace

int32_t bodyShapeAtOnce(SyntaxNode *body, const CallParameters &parameters, int32_t &depth) {
    if (body->atOnceSize == AT_ONCE_UNKNOWN) shapeBodyAtOnce(body, parameters);
    depth = body->atOnceDepth;
    return body->atOnceSize == AT_ONCE_NEVER ? 0 : body->atOnceSize;
}

bool runBodyAtOnce(SyntaxNode *body, EvalFrame &frame, Value *globalObject, const CallParameters &parameters,
                   int32_t &pushes, Value *&value) {
    pushes = 1;
    // The leading statements bodyShapeAtOnce took, and no further: a statement or a
    // return left to its frames since is left to them here too.
    int32_t leading = body->atOnceMisses;
    for (SyntaxNode *statement = body->firstChild(); statement != nullptr; statement = statement->nextSibling()) {
        if (leading-- == 0 || statement->atOnceSize == AT_ONCE_NEVER) return false;
        SyntaxNode *taken = statement;
        if (statement->kind == KIND_IF) {
            SyntaxNode *condition = statement->firstChild();
            Value *truth = nullptr;  // counted, as the if's frame holds it
            assignReference(truth, valueAtOnce(condition, frame, globalObject, &parameters));
            if (truth == nullptr) return false;
            bool holds = truth->toBoolean();
            assignReference(truth, nullptr);
            pushes += statement->atOnceSize;
            taken = branchTaken(condition, holds);
            if (taken == nullptr) continue;
            if (taken->atOnceSize == AT_ONCE_NEVER) return false;
        }
        SyntaxNode *returned = taken->firstChild();
        if (returned != nullptr) {
            assignReference(value, valueAtOnce(returned, frame, globalObject, &parameters));
            if (value == nullptr) return false;
        } else {
            assignReference(value, sharedUndefined());
        }
        pushes += taken->atOnceSize;
        return true;
    }
    // As a body block that runs out: the call answers undefined.
    assignReference(value, sharedUndefined());
    return true;
}

Outcome handleConditional(EvalContext &, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *condition = frame.node->firstChild();
    if (returned == nullptr) return descendInto(frame, condition);
    if (returned != condition) return finishWith(frame, frame.operand2);  // the condition stays in operand1
    SyntaxNode *thenValue = condition->nextSibling();
    if (frame.operand1 == nullptr || thenValue == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
    if (frame.operand1->toBoolean()) return descendInto(frame, thenValue);
    SyntaxNode *elseValue = thenValue->nextSibling();
    if (elseValue == nullptr) return finishWithout(frame);
    return descendInto(frame, elseValue);
}

Outcome handleComma(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    SyntaxNode *parent = frame.node->parentNode();
    if (parent != nullptr && parent->kind == KIND_VAR) return handleDeclaratorList(context, frame, returned);
    if (parent != nullptr && parent->kind == KIND_CALL) return handleArgumentList(context, frame, returned);

    if (returned == nullptr) {
        SyntaxNode *first = frame.node->firstChild();
        if (first == nullptr) return finishWithout(frame);
        return descendInto(frame, first);
    }
    SyntaxNode *next = returned->nextSibling();
    if (next == nullptr) return finishWith(frame, frame.operand1);
    clearFrame(&frame, false);
    return descendInto(frame, next);
}

// Assignments, compound assignments, increments and decrements. The node's kind is
// the operator handed to the store; the value to store is kept in heldValue while the
// target is evaluated in reference mode.

namespace {

// What an increment or a decrement stores: it subtracts -1 or 1.
Value *stepOf(int32_t op) {
    return op == KIND_INC || op == KIND_POST_INC ? engine.shared[SHARED_MINUS_ONE] : engine.shared[SHARED_ONE];
}

// The name a member store uses. A literal index of another base than decimal is
// stored under its number's text: a[0x10] = v stores "16" (a read of a[0x10] still
// asks for "0x10").
const char *storedName(SyntaxNode *nameNode, char (&buffer)[68]) {
    int32_t kind = nameNode->kind;
    if (kind != KIND_OCTAL_NUMBER && kind != KIND_HEX_NUMBER && kind != KIND_FLOAT_NUMBER) return nameNode->text;
    return formatDouble(literalNumber(nameNode), buffer, sizeof buffer);
}

// The value to store is held, and the target's object and name are back (or the
// target is a name). Apart from the visits that only descend, as for number operators.
[[gnu::noinline]] Outcome finishAssignment(EvalContext &context, EvalFrame &frame, int32_t op, SyntaxNode *target) {
    Value *value = frame.heldValue;
    bool create = op == KIND_ASSIGN;
    Value *stored = nullptr;
    if (target->kind == KIND_IDENTIFIER) {
        stored = storeIntoName(frame.node, frame, context.globalObject, value);
    } else {
        Value *object = frame.operand1;
        if (object == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
        if (!object->isObject()) {
            if (!object->isFunction() || asFunction(object)->ownProperties == nullptr) return failAt(frame, FAIL_NOT_AN_OBJECT);
            object = asFunction(object)->ownProperties;
        }
        if (SlotCache *cache = frame.nameNode != nullptr ? memberCache(frame.nameNode) : nullptr) {
            if (PropertySlot *slot = asObject(object)->answeringSlot(cache))
                stored = applyUpdate(slot, value, op);
            else
                stored = object->putKnownProperty(frame.nameNode->text, nameIndexOf(frame.nameNode), cache, value, op,
                                                  create);
        } else if (frame.nameNode != nullptr) {
            char buffer[68];
            stored = asObject(object)->putProperty(storedName(frame.nameNode, buffer), value, op, create);
        } else {
            if (frame.operand2 == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
            stored = asObject(object)->putByValue(frame.operand2, value, op, create);
        }
    }
    if (stored == nullptr) return failAt(frame, FAIL_NOT_STORED);
    return finishWith(frame, stored);
}

}  // namespace

Outcome handleAssignment(EvalContext &context, EvalFrame &frame, SyntaxNode *returned) {
    int32_t op = frame.node->kind;
    SyntaxNode *target = frame.node->firstChild();
    if (returned == nullptr) {
        if (target == nullptr) return failAt(frame, FAIL_MISSING_CHILD);
        if (hasFact(op, FACT_STEP)) {
            // Increments subtract -1, decrements 1; the store answers the old value
            // for the postfix forms and the new one for the prefix forms. The step is
            // the value to store at once: a name is stored in this same turn.
            assignReference(frame.heldValue, stepOf(op));
            if (target->kind != KIND_IDENTIFIER) return descendInto(frame, target, REFERENCE_TARGET);
        } else {
            // Exactly two children, the target and the value.
            SyntaxNode *valueChild = target->nextSibling();
            if (valueChild == nullptr || valueChild->nextSibling() != nullptr) return failAt(frame, FAIL_BAD_SHAPE);
            return descendInto(frame, valueChild, REFERENCE_VALUE);
        }
    } else if (frame.heldValue == nullptr) {
        if (frame.operand1 == nullptr) return failAt(frame, FAIL_MISSING_VALUE);
        assignReference(frame.heldValue, frame.operand1);
        clearFrame(&frame, false);
        if (target->kind != KIND_IDENTIFIER) return descendInto(frame, target, REFERENCE_TARGET);
    }
    return finishAssignment(context, frame, op, target);
}

Value *storedValueAtOnce(SyntaxNode *assignment, EvalFrame &frame, Value *globalObject) {
    int32_t op = assignment->kind;
    if (hasFact(op, FACT_STEP)) return stepOf(op);
    return valueAtOnce(assignment->firstChild()->nextSibling(), frame, globalObject);
}

Value *storeIntoName(SyntaxNode *assignment, EvalFrame &frame, Value *globalObject, Value *value) {
    SyntaxNode *target = assignment->firstChild();
    return assignKnown(target->text, nameIndexOf(target), &target->slotCache, value, assignment->kind, frame,
                       globalObject);
}
