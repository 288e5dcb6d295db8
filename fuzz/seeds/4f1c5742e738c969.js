s = 'a long string before the mistake on the same line, far to its left' +* 2
