var document = { write: function (text) { print(String(text).replace(/\n$/, "")) } }
