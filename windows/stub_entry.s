# Entry point of the stub image that carries the resources and the link
# options, so that both can be read back without a Windows compiler.
  .text
  .globl stub_entry
stub_entry:
  xorl %eax, %eax
  ret
