var a = 1
var b = 2

  c = (a + ) * b
d = 4
