a<!--b c
d