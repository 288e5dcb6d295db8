/* zemjs_methods.h: the method codes hostCallMethod receives, by name.
 * Plain C, next to zemjs.h. A script's call of one of the host's methods reaches
 * hostCallMethod with the method's code; the receiver is the object the method was
 * read from (a window method read as a global name goes to the window the script runs
 * in). The engine's own dispatcher uses these very names. */
#ifndef ZEMJS_METHODS_H
#define ZEMJS_METHODS_H

#include "zemjs.h"

enum {
    /* window */
    JS_METHOD_ALERT          = 1000,
    JS_METHOD_BLUR           = 1001,
    JS_METHOD_CLEAR_TIMEOUT  = 1002,
    JS_METHOD_CLOSE          = 1003,
    JS_METHOD_CONFIRM        = 1004, /* the answer: any non-null value is yes */
    JS_METHOD_FOCUS          = 1005,
    JS_METHOD_OPEN           = 1006,
    JS_METHOD_PROMPT         = 1007, /* the answer: a pointer to the text in the in-out word, or 0 */
    JS_METHOD_SCROLL         = 1008,
    JS_METHOD_SET_TIMEOUT    = 1009, /* the answer: the timer number in the out word */

    /* document */
    JS_METHOD_DOCUMENT_CLEAR = 1017,
    JS_METHOD_DOCUMENT_CLOSE = 1018,
    JS_METHOD_DOCUMENT_OPEN  = 1019,
    JS_METHOD_WRITE          = 1020,
    JS_METHOD_WRITELN        = 1021,

    /* form */
    JS_METHOD_RESET          = 1084,
    JS_METHOD_SUBMIT         = 1085,

    /* form elements */
    JS_METHOD_ELEMENT_BLUR   = 1089,
    JS_METHOD_ELEMENT_FOCUS  = 1090,
    JS_METHOD_ELEMENT_SELECT = 1091,

    /* location */
    JS_METHOD_RELOAD         = 1102,
    JS_METHOD_REPLACE        = 1103,

    /* history */
    JS_METHOD_BACK           = 1107,
    JS_METHOD_FORWARD        = 1108,
    JS_METHOD_GO             = 1109, /* the second handle is the window the script runs in */

    /* new Image(): the constructor of the image type, number 27 */
    JS_CONSTRUCTOR_IMAGE     = CONSTRUCTOR_CODE_BASE + 27
};

#endif
