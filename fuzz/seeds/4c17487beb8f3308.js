// one
// two
if (x) { y = 1 } } else
